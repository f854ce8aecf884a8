# The review of composed captions plays whole games the way the simulator does.
target_link_libraries(${TEST_TARGET} PRIVATE hushgrove_game_lib)

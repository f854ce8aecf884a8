# Tests that measure the whole machine (its TCP memory) run alone: another test's sockets would
# count in their figure. Included by ctest after the discovered tests are defined.
set_tests_properties("ServerFloodTest.NeverReadingClientsKeepTcpMemoryBoundedWhileOthersAreServed"
                     PROPERTIES RUN_SERIAL TRUE)

// Every string-table key the menu screens can show (the layout's static captions, the captions the
// screens bind with arguments, and the message panel's messages), for the content check. The
// word-list screens list their own keys.
//
// Arguments the screens pass (texts; bools as "true"/"false", numbers in decimal):
//   main_player_count          {0} player count
//   main_difficulty            {0} difficulty value 0..3
//   main_game_timer            {0} timer on, {1} the set minutes, {2} the day's whole minutes
//                              (halved with speed words), {3} tens of seconds a halved odd
//                              length adds (3 or 0), {4} speed words on
//   main_play                  {0} speed words on
//   timers_game_timer          {0}..{3} as main_game_timer's {1}..{4}
//   timers_game_timer_enabled, audio_narration, deluxe_auto_increase   {0} on
//   audio_background           {0} track 0..12 (0 = off);  audio_daytime_music {0} 0 or 1
//   audio_*_volume, timers_role_timer, mayorchoice_number_of_words, sayings_*,
//   deluxe_fortune_letters, deluxe_losses_in_a_row, deluxe_letters_next_game   {0} the value
#pragma once

#include <string>
#include <vector>

namespace hg {

std::vector<std::string> AllScreenKeys();

}  // namespace hg

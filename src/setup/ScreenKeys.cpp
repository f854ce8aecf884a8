// The menu screens' string-table keys.
#include "setup/ScreenKeys.h"

namespace hg {

// Returns one flat list of string-table keys, grouped by the screens that use them. The vector is
// built afresh on each call, so a caller owns its copy and may sort or change it. The list carries
// keys only, not their arguments, and nothing ties an entry to the code that binds it: a key
// renamed here must also be renamed there, and in the string table.
std::vector<std::string> AllScreenKeys() {
  // Keep the comma after each key: C++ joins neighbouring string literals, so "button_ok"
  // "button_cancel" would compile as the single key "button_okbutton_cancel" and both real keys
  // would drop out of the list. Spelling counts to the letter, including the capitals of
  // "VolumeNotification" and "ConfirmResetChosen". Where code picks a key at run time, each
  // outcome needs its own entry: a seat row binds "invite_seat_player", "invite_seat_away" or
  // "invite_seat_choosing" by the state of its seat.
  return {
      // Main screen.
      "main_player_count", "main_difficulty", "main_game_timer", "main_play", "main_speedwords",
      "main_settings", "main_confirm", "main_loading", "main_no_words", "VolumeNotification",
      "narrator_voice_missing", "narration_loading", "button_play_without_narration",
      "main_narration_progress", "narration_unavailable_offline", "deal_player_name",
      "narration_unavailable_server", "menu_logo",
      // Players of a game dealt on this phone.
      "deal_players_title", "deal_mayor", "deal_mayor_random", "deal_mayor_hint", "deal_start",
      // Shared buttons and the message panel.
      "button_back", "button_main", "button_ok", "button_cancel", "button_close",
      // Settings hub and other settings.
      "settings_title", "settings_help", "settings_audio", "settings_timers", "settings_wordlists",
      "settings_other", "settings_learn_more", "edition_classic", "edition_base", "edition_deluxe",
      "change_edition_message", "other_title", "other_difficulty", "other_mayor_choice",
      "other_random_sayings", "other_deluxe_options", "other_language", "other_reset_chosen",
      "ConfirmResetChosen", "other_deal_roles",
      // Audio and timers.
      "audio_title", "audio_narration", "audio_narration_volume", "audio_background",
      "audio_background_volume", "audio_daytime_music", "audio_daytime_music_volume",
      "audio_narrator_voice", "audio_voice_builtin", "audio_voice_sample",
      "audio_voice_sample_text", "voices_title", "voices_search", "voices_count", "voices_found",
      "voices_none_found", "voices_group_builtin", "voices_group_current", "voices_group_high",
      "voices_group_standard", "voices_group_basic", "voices_builtin", "voices_builtin_detail",
      "voices_preview", "voices_more", "timers_title", "timers_game_timer_enabled",
      "timers_game_timer", "timers_one_min_warning", "timers_thirty_sec_warning",
      "timers_role_timer", "timers_answer_tokens", "timers_token_count",
      // Game options.
      "difficulty_title", "difficulty_easy", "difficulty_medium", "difficulty_hard",
      "difficulty_ridiculous", "difficulty_wordlists", "mayorchoice_title",
      "mayorchoice_words_caption", "mayorchoice_number_of_words", "mayorchoice_all_words",
      "mayorchoice_no_proper_nouns", "mayorchoice_only_proper_nouns", "mayorchoice_names_hint",
      "mayorchoice_color_code", "sayings_title", "sayings_word_notes", "sayings_congrats",
      "sayings_fail", "deluxe_title", "deluxe_fortune_letters", "deluxe_auto_increase",
      "deluxe_losses_in_a_row", "deluxe_letters_next_game", "deluxe_reset_losses",
      // Help and the easter egg.
      "help_title", "egg_title",
      // The table room's invitation.
      "main_invite_phones", "invite_title", "invite_how", "invite_opening", "invite_reconnecting",
      "invite_failed", "invite_joined", "invite_seat_player", "invite_seat_away",
      "invite_seat_choosing", "invite_remove"};
}

}  // namespace hg

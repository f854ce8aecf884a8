// Counts in captions: every message that shows a number says it in the form its language uses
// for that number (one/few/many/other), composed at the counts where the forms of the eight
// languages differ, and every such message has a plural form with a singular branch.
#include <gtest/gtest.h>

#include <regex>

#include "ContentFiles.h"
#include "platform/StringFormat.h"

namespace hg::contentcheck {
namespace {

// How a message's arguments are filled for a count `n`.
struct CountMessage {
  std::string key;
  std::vector<size_t> countArguments;                                // each gets a plural form
  std::function<std::vector<std::string>(const std::string&)> args;  // from the count
};

const std::vector<CountMessage>& CountMessages() {
  static const std::vector<CountMessage> messages = {
      {"main_player_count", {0}, [](const std::string& n) { return std::vector{n}; }},
      {"timers_role_timer", {0}, [](const std::string& n) { return std::vector{n}; }},
      {"community_list_word_count", {0}, [](const std::string& n) { return std::vector{n}; }},
      {"editor_word_count", {0}, [](const std::string& n) { return std::vector{n}; }},
      {"editor_left_out_long",
       {1},
       [](const std::string& n) {
         return std::vector{n, n};
       }},
      {"editor_left_out_duplicates", {}, [](const std::string& n) { return std::vector{n}; }},
      {"editor_split_commas", {0}, [](const std::string& n) { return std::vector{n}; }},
      {"voices_count", {0}, [](const std::string& n) { return std::vector{n}; }},
      // "3 of 25 voices": the total takes the form.
      {"voices_found",
       {1},
       [](const std::string& n) {
         return std::vector<std::string>{"1", n};
       }},
      // The day length in whole minutes, without speed words ...
      {"timers_game_timer",
       {0},
       [](const std::string& n) {
         return std::vector<std::string>{n, n, "0", "false"};
       }},
      // ... and with them, where the setting counts half minutes.
      {"timers_game_timer",
       {1},
       [](const std::string& n) {
         return std::vector<std::string>{std::to_string(2 * std::stoi(n)), n, "0", "true"};
       }},
  };
  return messages;
}

// The plural category of each count as a reviewer of the language reads it.
const std::vector<std::string> kCounts = {"1", "2", "3", "5", "11", "21", "22", "25"};
std::string Category(const std::string& locale, const std::string& n) {
  static const std::map<std::string, std::string> polish = {
      {"1", "one"},   {"2", "few"},   {"3", "few"},  {"5", "many"},
      {"11", "many"}, {"21", "many"}, {"22", "few"}, {"25", "many"}};
  if (locale == "pl") {
    auto it = polish.find(n);
    return it == polish.end() ? "" : it->second;  // "" names no form: the check fails
  }
  return n == "1" ? "one" : "other";
}

// Per locale and message: the words that follow the number, per category. A message listed
// without its locale here fails, so a new count message needs its forms written down.
using Forms = std::map<std::string, std::string>;  // category -> the words after the number
const std::map<std::string, std::map<std::string, Forms>>& ExpectedForms() {
  static const std::map<std::string, std::map<std::string, Forms>> forms = {
      {"en",
       {{"voices_count", {{"one", "voice"}, {"other", "voices"}}},
        {"voices_found", {{"one", "voice"}, {"other", "voices"}}},
        {"main_player_count", {{"one", "player"}, {"other", "players"}}},
        {"timers_role_timer", {{"one", "second"}, {"other", "seconds"}}},
        {"community_list_word_count", {{"one", "word"}, {"other", "words"}}},
        {"editor_word_count", {{"one", "word"}, {"other", "words"}}},
        {"editor_left_out_long", {{"one", "letter"}, {"other", "letters"}}},
        {"editor_left_out_duplicates", {{"one", "left out"}, {"other", "left out"}}},
        {"editor_split_commas",
         {{"one", "line held a comma and was split"},
          {"other", "lines held a comma and were split"}}},
        {"timers_game_timer", {{"one", "minute"}, {"other", "minutes"}}}}},
      {"de",
       {{"voices_count", {{"one", "Stimme"}, {"other", "Stimmen"}}},
        {"voices_found", {{"one", "Stimme"}, {"other", "Stimmen"}}},
        {"main_player_count", {{"one", "Spieler"}, {"other", "Spieler"}}},
        {"timers_role_timer", {{"one", "Sekunde"}, {"other", "Sekunden"}}},
        {"community_list_word_count", {{"one", "Wort"}, {"other", "Wörter"}}},
        {"editor_word_count", {{"one", "Wort"}, {"other", "Wörter"}}},
        {"editor_left_out_long", {{"one", "Buchstabe"}, {"other", "Buchstaben"}}},
        {"editor_left_out_duplicates", {{"one", "weggelassen"}, {"other", "weggelassen"}}},
        {"editor_split_commas",
         {{"one", "Zeile mit Komma wurde"}, {"other", "Zeilen mit Komma wurden"}}},
        {"timers_game_timer", {{"one", "Minute"}, {"other", "Minuten"}}}}},
      {"fr",
       {{"voices_count", {{"one", "voix"}, {"other", "voix"}}},
        {"voices_found", {{"one", "voix"}, {"other", "voix"}}},
        {"main_player_count", {{"one", "joueur"}, {"other", "joueurs"}}},
        {"timers_role_timer", {{"one", "seconde"}, {"other", "secondes"}}},
        {"community_list_word_count", {{"one", "mot"}, {"other", "mots"}}},
        {"editor_word_count", {{"one", "mot"}, {"other", "mots"}}},
        {"editor_left_out_long", {{"one", "lettre"}, {"other", "lettres"}}},
        {"editor_left_out_duplicates",
         {{"one", "mot laissé de côté"}, {"other", "mots laissés de côté"}}},
        {"editor_split_commas",
         {{"one", "ligne avec une virgule a été coupée"},
          {"other", "lignes avec une virgule ont été coupées"}}},
        {"timers_game_timer", {{"one", "minute"}, {"other", "minutes"}}}}},
      {"es",
       {{"voices_count", {{"one", "voz"}, {"other", "voces"}}},
        {"voices_found", {{"one", "voz"}, {"other", "voces"}}},
        {"main_player_count", {{"one", "jugador"}, {"other", "jugadores"}}},
        {"timers_role_timer", {{"one", "segundo"}, {"other", "segundos"}}},
        {"community_list_word_count", {{"one", "palabra"}, {"other", "palabras"}}},
        {"editor_word_count", {{"one", "palabra"}, {"other", "palabras"}}},
        {"editor_left_out_long", {{"one", "letra"}, {"other", "letras"}}},
        {"editor_left_out_duplicates",
         {{"one", "descartada: ya está"}, {"other", "descartadas: ya están"}}},
        {"editor_split_commas",
         {{"one", "línea con coma se dividió"}, {"other", "líneas con coma se dividieron"}}},
        {"timers_game_timer", {{"one", "minuto"}, {"other", "minutos"}}}}},
      {"it",
       {{"voices_count", {{"one", "voce"}, {"other", "voci"}}},
        {"voices_found", {{"one", "voce"}, {"other", "voci"}}},
        {"main_player_count", {{"one", "giocatore"}, {"other", "giocatori"}}},
        {"timers_role_timer", {{"one", "secondo"}, {"other", "secondi"}}},
        {"community_list_word_count", {{"one", "parola"}, {"other", "parole"}}},
        {"editor_word_count", {{"one", "parola"}, {"other", "parole"}}},
        {"editor_left_out_long", {{"one", "lettera"}, {"other", "lettere"}}},
        {"editor_left_out_duplicates", {{"one", "esclusa"}, {"other", "escluse"}}},
        {"editor_split_commas",
         {{"one", "riga con una virgola è stata divisa"},
          {"other", "righe con una virgola sono state divise"}}},
        {"timers_game_timer", {{"one", "minuto"}, {"other", "minuti"}}}}},
      {"pt-BR",
       {{"voices_count", {{"one", "voz"}, {"other", "vozes"}}},
        {"voices_found", {{"one", "voz"}, {"other", "vozes"}}},
        {"main_player_count", {{"one", "jogador"}, {"other", "jogadores"}}},
        {"timers_role_timer", {{"one", "segundo"}, {"other", "segundos"}}},
        {"community_list_word_count", {{"one", "palavra"}, {"other", "palavras"}}},
        {"editor_word_count", {{"one", "palavra"}, {"other", "palavras"}}},
        {"editor_left_out_long", {{"one", "letra"}, {"other", "letras"}}},
        {"editor_left_out_duplicates",
         {{"one", "deixada de fora: já está"}, {"other", "deixadas de fora: já estão"}}},
        {"editor_split_commas",
         {{"one", "linha com vírgula foi dividida"},
          {"other", "linhas com vírgula foram divididas"}}},
        {"timers_game_timer", {{"one", "minuto"}, {"other", "minutos"}}}}},
      {"nl",
       {{"voices_count", {{"one", "stem"}, {"other", "stemmen"}}},
        {"voices_found", {{"one", "stem"}, {"other", "stemmen"}}},
        {"main_player_count", {{"one", "speler"}, {"other", "spelers"}}},
        {"timers_role_timer", {{"one", "seconde"}, {"other", "seconden"}}},
        {"community_list_word_count", {{"one", "woord"}, {"other", "woorden"}}},
        {"editor_word_count", {{"one", "woord"}, {"other", "woorden"}}},
        {"editor_left_out_long", {{"one", "letter"}, {"other", "letters"}}},
        {"editor_left_out_duplicates",
         {{"one", "weggelaten: staat"}, {"other", "weggelaten: staan"}}},
        {"editor_split_commas",
         {{"one", "regel met een komma is"}, {"other", "regels met een komma zijn"}}},
        {"timers_game_timer", {{"one", "minuut"}, {"other", "minuten"}}}}},
      {"pl",
       {{"voices_count", {{"one", "głos"}, {"few", "głosy"}, {"many", "głosów"}}},
        {"voices_found", {{"one", "głosu"}, {"few", "głosów"}, {"many", "głosów"}}},
        {"main_player_count", {{"one", "gracz"}, {"few", "graczy"}, {"many", "graczy"}}},
        {"timers_role_timer", {{"one", "sekunda"}, {"few", "sekundy"}, {"many", "sekund"}}},
        {"community_list_word_count", {{"one", "słowo"}, {"few", "słowa"}, {"many", "słów"}}},
        {"editor_word_count", {{"one", "słowo"}, {"few", "słowa"}, {"many", "słów"}}},
        {"editor_left_out_long", {{"one", "litera"}, {"few", "litery"}, {"many", "liter"}}},
        {"editor_left_out_duplicates",
         {{"one", "słowo pominięte: już jest"},
          {"few", "słowa pominięte: już są"},
          {"many", "słów pominiętych: już są"}}},
        {"editor_split_commas",
         {{"one", "wiersz z przecinkiem"},
          {"few", "wiersze z przecinkiem"},
          {"many", "wierszy z przecinkiem"}}},
        {"timers_game_timer", {{"one", "minuta"}, {"few", "minuty"}, {"many", "minut"}}}}},
  };
  return forms;
}

// The speed-words day of half a minute, in seconds rather than "0:30 minutes".
const std::map<std::string, std::string> kHalfMinute = {
    {"en", "30 seconds"}, {"de", "30 Sekunden"},    {"fr", "30 secondes"}, {"es", "30 segundos"},
    {"it", "30 secondi"}, {"pt-BR", "30 segundos"}, {"nl", "30 seconden"}, {"pl", "30 sekund"}};

// True when `text` holds `n` + " " + `words`, the words not running on into a longer word and
// the number not being the end of a longer one.
bool SaysCount(const std::string& text, const std::string& n, const std::string& words) {
  const std::string needle = n + " " + words;
  // A letter after the words (a UTF-8 lead byte counts as one, a no-break space does not).
  auto runsOn = [&](size_t end) {
    if (end >= text.size()) return false;
    const unsigned char c = static_cast<unsigned char>(text[end]);
    if (text.compare(end, 2, "\xC2\xA0") == 0 || text.compare(end, 3, "\xE2\x80\xAF") == 0)
      return false;
    return std::isalnum(c) || c >= 0x80;
  };
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    const bool startsClean = at == 0 || !std::isdigit(static_cast<unsigned char>(text[at - 1]));
    const bool endsClean = !runsOn(at + needle.size());
    if (startsClean && endsClean) return true;
  }
  return false;
}

TEST(Plurals, EveryCountIsSaidInItsLanguagesForm) {
  for (const std::string& code : LocaleCodes()) {
    const auto table = StringTable(code + ".json");
    auto expected = ExpectedForms().find(code);
    ASSERT_NE(expected, ExpectedForms().end()) << code << ": no expected plural forms written";
    for (const CountMessage& m : CountMessages()) {
      auto message = table.find(m.key);
      ASSERT_NE(message, table.end()) << code << ": no \"" << m.key << "\"";
      auto forms = expected->second.find(m.key);
      ASSERT_NE(forms, expected->second.end()) << code << ": no expected forms of " << m.key;
      for (const std::string& n : kCounts) {
        const std::string category = Category(code, n);
        const std::string text = FormatMessage(message->second, m.args(n), code);
        auto form = forms->second.find(category);
        ASSERT_NE(form, forms->second.end())
            << code << " " << m.key << ": no form for " << n << " (" << category << ")";
        EXPECT_TRUE(SaysCount(text, n, form->second))
            << code << ": \"" << m.key << "\" at " << n << " reads \"" << text << "\", expected \""
            << n << " " << form->second << "\"";
      }
    }
    // A locale without the day length or its expected half minute fails here, naming what is
    // missing, rather than ending the whole check with an exception.
    auto dayLength = table.find("timers_game_timer");
    auto expectedHalf = kHalfMinute.find(code);
    if (dayLength == table.end() || expectedHalf == kHalfMinute.end()) {
      ADD_FAILURE() << code << ": no "
                    << (dayLength == table.end() ? "\"timers_game_timer\""
                                                 : "expected half-minute text");
      continue;
    }
    const std::string halfMinute = FormatMessage(dayLength->second, {"1", "0", "3", "true"}, code);
    EXPECT_NE(halfMinute.find(expectedHalf->second), std::string::npos)
        << code << ": half a minute of speed words reads \"" << halfMinute << "\"";
    EXPECT_EQ(halfMinute.find("0:30"), std::string::npos) << code << ": " << halfMinute;
  }
}

// A count shown with a noun needs the noun's singular: the number goes through a plural form
// that has a "one" (or "=1") branch, in every locale, even where the forms happen to agree.
TEST(Plurals, CountMessagesHaveASingularForm) {
  for (const std::string& code : LocaleCodes()) {
    const auto table = StringTable(code + ".json");
    for (const CountMessage& m : CountMessages())
      for (size_t i : m.countArguments) {
        const std::string& text = table.count(m.key) ? table.at(m.key) : std::string();
        const std::regex head("\\{\\s*" + std::to_string(i) + "\\s*,\\s*plural\\s*,");
        const std::regex singular("(^|[\\s}])(one|=1)\\s*\\{");
        std::smatch found;
        const bool hasPlural = std::regex_search(text, found, head);
        EXPECT_TRUE(hasPlural && std::regex_search(found.suffix().str(), singular))
            << code << ": \"" << m.key << "\" shows the count {" << i
            << "} without a plural form with a singular branch";
      }
  }
}

}  // namespace
}  // namespace hg::contentcheck

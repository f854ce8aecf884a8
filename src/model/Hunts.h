// The end of the game: the two hunts and their votes, composed from the roles in play. Who hunts
// whom, how long, which narration keys say so and which cards are shown for the vote are decided
// here; the day's vote stage only plays and shows what these records hold, and the narration-key
// enumeration walks the same functions over every input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Content.h"
#include "model/Enums.h"

namespace hg {

class Session;

// The two sides a game ends with: the village, or the werewolf team (the werewolves, the Minion
// and a Doppelganger that copied a werewolf).
enum class Team { Village, WerewolfTeam };
// The narration key that names the winner: "village_wins", "werewolf_team_wins".
std::string WinnerKey(Team team);

// "werewolf" for one werewolf in play, "werewolves" for several.
std::string WerewolfKey(int werewolfCount);

// What the closing hunts depend on. The roles' flags are filled from the rows of the role table
// that name them (model/RoleTable.h).
struct HuntRoles {
  int werewolfCount = 1;
  bool seer = false, fortuneTeller = false, apprentice = false, doppelganger = false,
       minion = false;
  std::optional<Role> mayorsSecretRole;
  std::optional<Role> doppelgangerSecretRole;
  static HuntRoles FromSession(const Session& session);
  bool IsDoppelgangerWerewolf() const {
    return doppelganger && doppelgangerSecretRole == Role::Werewolf;
  }
};

// The werewolf team hunting the village's seers (the word was guessed).
struct WerewolfHunt {
  bool isDoppelgangerWerewolf = false;
  std::string werewolfTeamKey;           // werewolf, werewolves, werewolf_dopp, werewolves_dopp
  std::string cardOrCards;               // card, cards
  std::vector<std::string> villageTeam;  // tags from seer, app, fortune, dopp
  std::string villageTeamKey;            // "the_" + tags joined with "_"
  std::string timeKey;                   // 15sec, 30sec
  int seconds = 15;

  static WerewolfHunt Compose(const HuntRoles& roles);
  std::string CaptionKey() const;  // werewolf_15sec_find, werewolf_30sec_find
  // The narration, in order; `singleClip` for a translated base edition.
  std::vector<std::string> Narration(bool singleClip) const;
  static std::string VoteKey(const std::string& werewolfTeamKey);  // everyone_<key>_vote
  // The cards of the village team, in the order of `cards`.
  std::vector<const RoleData*> HuntedCards(const std::vector<const RoleData*>& cards) const;
  // Whether a card of `role` is one the werewolf team hunts.
  bool Hunts(Role role) const;
  // The winner once the werewolf team pointed at a player who holds `pointed`: the werewolf team
  // when it found one of the hunted, the village otherwise.
  Team Winner(Role pointed) const { return Hunts(pointed) ? Team::WerewolfTeam : Team::Village; }
};

// The village hunting the werewolf team (the word was not guessed).
struct VillageHunt {
  bool isDoppelgangerWerewolf = false;
  std::string key;  // the_werewolf, a_werewolf, then _minion, then _dopp
  int seconds = 60;

  static VillageHunt Compose(const HuntRoles& roles);
  std::string CaptionKey() const;  // everyone_find_<key>
  std::vector<std::string> Narration(bool singleClip) const;
  // The cards the village may vote for, in the order of `cards`: one werewolf card (however many
  // are in play), the Minion, and the Doppelganger when it copied a werewolf.
  std::vector<const RoleData*> HuntedCards(const std::vector<const RoleData*>& cards) const;
  // The winner once the most votes went to a player who holds `pointed`: the village when that is
  // a werewolf or the Doppelganger that copied one, the werewolf team otherwise.
  Team Winner(Role pointed) const;
};

}  // namespace hg

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace KX {

// A typed event of one round. Unlike the game's broadcast events it belongs
// to its round, and a replay's report does not list it. A handler may
// subscribe or unsubscribe while it runs; the raise goes on with the list as
// it stood when it began.
template <class E>
class RoundSignal {
 public:
  std::uint64_t Subscribe(std::function<void(const E&)> handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  void Unsubscribe(std::uint64_t id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Raise(const E& event) const {
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) handler(event);
  }

 private:
  std::vector<std::pair<std::uint64_t, std::function<void(const E&)>>> handlers_;
  std::uint64_t lastId_ = 0;
};

enum class RoundOutcome { Playing, Won, Lost };
enum class RoundEnd { None, EveryEnemyDown, OutOfBullets, PlayerKilled };

// What the player is told of a round's end ("Out of bullets!").
std::string_view RoundEndText(RoundEnd why);

struct BulletsChanged {
  int left;
};
struct OutOfBullets {};
struct RoundDecided {
  RoundOutcome outcome;
  RoundEnd why;
};

// One level's round: the bullets left, the flights, the enemies alive, dying
// and counted out, the misses and the outcome. The round's managers write it
// from their handlers and read it back; the HUD, the solver's probe and the
// replay's report read the outcome here. It knows nothing of time: the waits
// before a round is judged belong to the round controller.
class Round {
 public:
  RoundSignal<BulletsChanged> bulletsChanged;
  RoundSignal<OutOfBullets> outOfBullets;  // by the shot that takes the last bullet
  RoundSignal<RoundDecided> decided;       // once a round

  // A negative count is ignored.
  void SetBullets(int bullets);
  // One bullet fewer; the count stops at 0.
  void BulletShot();
  int bulletsLeft() const { return bulletsLeft_; }

  void FlightBegan();
  void FlightEnded();
  // One more enemy passed by the current flight.
  void FlightKill() { ++killsInFlight_; }
  void Missed() { ++misses_; }
  int flying() const { return flying_; }
  int killsInFlight() const { return killsInFlight_; }
  int misses() const { return misses_; }

  void CountIn(int enemies);
  // An enemy died; it is dying until it is counted out.
  void EnemyDied() { ++dying_; }
  // One enemy counted out. The count of those left stops at 0: a late
  // count-out checks a won round once more and takes nothing below nothing.
  void CountOut();
  int enemiesLeft() const { return enemiesLeft_; }  // not yet counted out
  int enemiesDying() const { return dying_; }
  int enemiesDead() const { return enemies_ - enemiesLeft_; }
  int enemiesAlive() const { return enemiesLeft_ > dying_ ? enemiesLeft_ - dying_ : 0; }

  // A bullet still flies or a killed enemy waits for its count-out: what
  // the last shot did is not known yet.
  bool StillInPlay() const { return flying_ > 0 || dying_ > 0; }
  // What the round comes to if no shot follows: playing while anything is
  // still in play, won once no enemy is left, else lost.
  RoundOutcome OutcomeWithoutMoreShots() const;

  // A round is decided once: each returns false, changing nothing, when it
  // was decided before.
  bool Win();
  bool Lose(RoundEnd why);
  RoundOutcome outcome() const { return outcome_; }
  RoundEnd why() const { return why_; }
  bool won() const { return outcome_ == RoundOutcome::Won; }
  bool lost() const { return outcome_ == RoundOutcome::Lost; }

 private:
  bool Decide(RoundOutcome outcome, RoundEnd why);

  int bulletsLeft_ = 0;
  int flying_ = 0;
  int killsInFlight_ = 0;
  int misses_ = 0;
  int enemies_ = 0;
  int enemiesLeft_ = 0;
  int dying_ = 0;
  RoundOutcome outcome_ = RoundOutcome::Playing;
  RoundEnd why_ = RoundEnd::None;
};

}  // namespace KX

/*
 * Keeps the counts of one round and settles its outcome once. The bullet count and the outcome are
 * stored before their signals are raised, so handlers read the round as it now is.
 */
#include "round/Round.h"

namespace KX {

std::string_view RoundEndText(RoundEnd why) {
  switch (why) {
    case RoundEnd::None:
      return "";
    case RoundEnd::EveryEnemyDown:
      return "Every enemy down!";
    case RoundEnd::OutOfBullets:
      return "Out of bullets!";
    case RoundEnd::PlayerKilled:
      return "Hit by the frog!";  // the shooting enemy is the only one that shoots back
  }
  return "";
}

void Round::SetBullets(int bullets) {
  if (bullets < 0) return;
  bulletsLeft_ = bullets;
  bulletsChanged.Raise({bulletsLeft_});
}

void Round::BulletShot() {
  // A shot at 0 raises nothing, so outOfBullets is not repeated until SetBullets has given bullets
  // again.
  if (bulletsLeft_ == 0) return;
  --bulletsLeft_;
  bulletsChanged.Raise({bulletsLeft_});
  if (bulletsLeft_ == 0) outOfBullets.Raise({});
}

void Round::FlightBegan() {
  ++flying_;
  killsInFlight_ = 0;
}

void Round::FlightEnded() {
  if (flying_ > 0) --flying_;
}

void Round::CountIn(int enemies) {
  enemies_ = enemies > 0 ? enemies : 0;
  enemiesLeft_ = enemies_;
}

void Round::CountOut() {
  if (dying_ > 0) --dying_;
  if (enemiesLeft_ > 0) --enemiesLeft_;
}

RoundOutcome Round::OutcomeWithoutMoreShots() const {
  if (outcome_ != RoundOutcome::Playing) return outcome_;
  // With the last enemy dying and no bullet flying this is still Playing; after that enemy's
  // CountOut it is Won.
  if (StillInPlay()) return RoundOutcome::Playing;
  return enemiesLeft_ <= 0 ? RoundOutcome::Won : RoundOutcome::Lost;
}

bool Round::Win() { return Decide(RoundOutcome::Won, RoundEnd::EveryEnemyDown); }

bool Round::Lose(RoundEnd why) { return Decide(RoundOutcome::Lost, why); }

bool Round::Decide(RoundOutcome outcome, RoundEnd why) {
  if (outcome_ != RoundOutcome::Playing) return false;
  // Set before the signal: a handler that calls Win or Lose gets false instead of deciding a
  // second time.
  outcome_ = outcome;
  why_ = why;
  decided.Raise({outcome, why});
  return true;
}

}  // namespace KX

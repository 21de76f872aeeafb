/*
 * Turns ad load requests into answers that reach their callbacks in a fixed order on the frame
 * clock. Request decides the outcome and the house ad at once, starts a task that builds the
 * answer, and queues it with a due moment; Post queues a plain call in the same list. Deliver
 * takes out what is due, sorts it and runs the callbacks. The queue has no lock: tasks work on
 * their own copies and hand results back through futures.
 */
#include "platform/services/LocalAds.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"

namespace bs::ads {
namespace {

// Frame times are floats summed into a double: a moment reached within this
// much counts as reached.
constexpr double kSlack = 1e-6;

#ifdef __EMSCRIPTEN__
// The browser build has no threads: the answer is made on the main thread
// when it is delivered, at the same frame as on the desktop.
constexpr std::launch kAnswerLaunch = std::launch::deferred;
#else
// Named outright because the default policy would let the library put the work off until get(), on
// the calling thread.
constexpr std::launch kAnswerLaunch = std::launch::async;
#endif

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::AppOpen:
      return "app-open";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "banner";
}

HouseAd BuiltInAd() { return {"bankshot", "Bankshot", "Bank every shot.", "PLAY"}; }

// Touches no provider state, since it may run on a worker. The seventh request, if an
// interstitial, gets the response id "interstitial-7".
LoadAnswer Answer(AdFill fill, AdFormat format, const std::string& adUnitId, HouseAd ad, std::uint64_t number) {
  LoadAnswer answer;
  answer.answeredOn = std::this_thread::get_id();
  if (fill == AdFill::NoFill) {
    answer.error = AdError{3, "No fill."};
  } else if (fill == AdFill::Error) {
    answer.error = AdError{0, "Internal error: the house-ad server is out of reach."};
  } else {
    answer.response = {adUnitId, std::string(FormatName(format)) + "-" + std::to_string(number), ad.id};
    answer.ad = std::move(ad);
  }
  return answer;
}

}  // namespace

std::optional<AdFill> AdFillFromName(std::string_view name) {
  if (name == "fill") return AdFill::Fill;
  if (name == "nofill") return AdFill::NoFill;
  if (name == "error") return AdFill::Error;
  return std::nullopt;
}

std::filesystem::path AdSettings::DefaultFile() { return Paths::ContentDir() / "config" / "ads.json"; }

AdSettings AdSettings::Read(const std::filesystem::path& file) {
  AdSettings settings;
  std::string unread;
  const std::optional<std::string> text = AssetReader::Read(file, unread);
  // With exceptions off, bad JSON parses to a discarded value; an unreadable file is given the
  // same value, so one check covers both.
  const nlohmann::json json =
      text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
  // Returns fresh defaults, so values already read into `settings` are dropped too.
  auto refuse = [&](const std::string& why) {
    Log::Error("ads settings " + file.string() + ": " + why + "; the defaults are used");
    return AdSettings{};
  };
  if (json.is_discarded() || !json.is_object()) return refuse("missing or not a JSON object");
  if (auto it = json.find("fill"); it != json.end()) {
    auto fill = it->is_string() ? AdFillFromName(it->get<std::string>()) : std::nullopt;
    if (!fill) return refuse("\"fill\" must be \"fill\", \"nofill\" or \"error\"");
    settings.fill = *fill;
  }
  struct Seconds {
    const char* key;
    float* value;
  };
  for (auto [key, value] :
       {Seconds{"loadDelaySeconds", &settings.loadDelaySeconds},
        Seconds{"closeButtonSeconds", &settings.closeButtonSeconds}, Seconds{"videoSeconds", &settings.videoSeconds},
        Seconds{"appOpenCapSeconds", &settings.appOpenCapSeconds}}) {
    auto it = json.find(key);
    if (it == json.end()) continue;
    // The type is tested first because get<double>() throws on a value that is not a number.
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 600)
      return refuse(std::string("\"") + key + "\" must be a number from 0 to 600");
    *value = it->get<float>();
  }
  if (auto it = json.find("houseAds"); it != json.end()) {
    if (!it->is_array()) return refuse("\"houseAds\" must be a list");
    for (const auto& entry : *it) {
      HouseAd ad;
      for (auto [key, value] : {std::pair{"id", &ad.id}, std::pair{"title", &ad.title}, std::pair{"body", &ad.body},
                                std::pair{"action", &ad.action}}) {
        auto field = entry.is_object() ? entry.find(key) : entry.end();
        if (!entry.is_object() || field == entry.end() || !field->is_string())
          return refuse(std::string("every house ad needs a text \"") + key + "\"");
        *value = field->get<std::string>();
      }
      settings.houseAds.push_back(std::move(ad));
    }
  }
  return settings;
}

LocalAds& LocalAds::Get() {
  static LocalAds provider;
  return provider;
}

const AdSettings& LocalAds::settings() {
  if (!settings_) settings_ = AdSettings::Read(AdSettings::DefaultFile());
  return *settings_;
}

void LocalAds::SetSettings(AdSettings settings) { settings_ = std::move(settings); }

void LocalAds::OverrideFill(AdFill fill) { overridden_ = fill; }

// The argument of value_or is evaluated even under an override, so this can trigger the first read
// of the file.
AdFill LocalAds::fill() { return overridden_.value_or(settings().fill); }

void LocalAds::Request(AdFormat format, const std::string& adUnitId, std::function<void(LoadAnswer)> deliver) {
  const AdSettings& config = settings();
  const std::uint64_t number = ++requests_;
  // Numbers start at 1: with three house ads, requests 1 to 4 take indexes 0, 1, 2, 0. Unfilled
  // loads use up a turn as well.
  HouseAd ad = config.houseAds.empty() ? BuiltInAd() : config.houseAds[(number - 1) % config.houseAds.size()];
  Pending p;
  p.moment = Time::UnscaledTime() + config.loadDelaySeconds;
  p.order = ++order_;
  AdFill answer = fill();
  // The cap is judged when the load is asked for, not when it is delivered. Shown at 100 with a
  // cap of 300, a load at 399 goes unfilled and one at 400 is filled. A configured error stays an
  // error.
  if (format == AdFormat::AppOpen && answer == AdFill::Fill && appOpenShownAt_ &&
      Time::UnscaledTime() < *appOpenShownAt_ + config.appOpenCapSeconds)
    answer = AdFill::NoFill;
  p.answer = std::async(kAnswerLaunch, Answer, answer, format, adUnitId, std::move(ad), number);
  p.deliver = std::move(deliver);
  pending_.push_back(std::move(p));
}

void LocalAds::Post(std::function<void()> call) {
  Pending p;
  p.moment = Time::UnscaledTime();
  p.order = ++order_;
  p.call = std::move(call);
  pending_.push_back(std::move(p));
}

void LocalAds::Shown(AdFormat format) {
  if (format == AdFormat::AppOpen) appOpenShownAt_ = Time::UnscaledTime();
}

void LocalAds::Deliver() {
  if (pending_.empty()) return;
  // A moment of 1.5 is met by a clock at 1.4999999, which becomes 1.5000009 here.
  const double now = Time::UnscaledTime() + kSlack;
  // What a delivery asks for in turn waits for a later frame. The list of
  // what is due keeps its room for the next frame.
  std::vector<Pending> due;
  // The list is local, so callbacks can add to pending_ or reset it without disturbing the loop
  // below.
  due.swap(spareDue_);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Closes the gaps in place: if entries 1 and 3 of four stay, they move to 0 and 1, and the
    // erase cuts from 2. The index test avoids moving an entry onto itself.
    if (pending_[i].moment <= now)
      due.push_back(std::move(pending_[i]));
    else if (kept++ != i)
      pending_[kept - 1] = std::move(pending_[i]);
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
  // `order` is unique, so ties on the moment run in the order they were queued, although std::sort
  // is not stable.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.moment != b.moment ? a.moment < b.moment : a.order < b.order;
  });
  for (Pending& p : due) {
    // The worker has almost always answered by now; waiting for it keeps
    // the delivery on this frame whatever the machine's load.
    if (p.call) {
      p.call();
    } else if (p.deliver) {
      // A future gives its answer only once, so a settled entry must use the stored copy. A
      // deferred task runs inside this get().
      p.deliver(p.settled ? std::move(*p.settled) : p.answer.get());
    }
  }
  due.clear();
  spareDue_.swap(due);
}

void LocalAds::Settle() {
  // Blocks until each worker is done but leaves `moment` alone, so delivery keeps its frame.
  // Posted calls and settled entries have no valid future and are passed over.
  for (Pending& p : pending_)
    if (p.answer.valid()) p.settled = p.answer.get();
}

void LocalAds::Reset() {
  settings_.reset();
  overridden_.reset();
  pending_.clear();  // each pending future waits for its worker as it goes
  // Restarts the house-ad turn and the response numbers; `order_` just keeps counting, as only its
  // relative values matter.
  requests_ = 0;
  appOpenShownAt_.reset();
}

}  // namespace bs::ads

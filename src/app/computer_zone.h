// The computer's own time zone as the timeline takes it, made from the platform's offset at an instant.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "timeline/timeline.h"

namespace tavo {

// The platform tells only the offset at an instant; the offset of a wall-clock reading is worked out
// here, the same way on every system: the offset a day before the reading holds where the reading
// exists under it (so a repeated hour takes the offset before the change), else the one a day after,
// and a reading that summer time skips takes the offset before the change. Zones change their offset
// at most twice a year, so no two changes lie within the two days looked at. Called from one thread.
class ComputerZone final : public ZoneRules {
 public:
  explicit ComputerZone(Platform& platform) : platform_(platform) {}
  int offset_minutes_at_instant(int64_t utc_seconds) override;
  int offset_minutes_at_local(int64_t local_seconds) override;

 private:
  Platform& platform_;
};

}  // namespace tavo

#include "WindowData.h"

#include "WindowSettings.h"

namespace {

// Generations are unique in the process, so no two sets of kept records ever share one.
std::uint64_t NextGeneration() {
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

void WindowData::AttachSettings(const WindowSettings& settings) {
    state_ = Reading;
    count_ = -1;
    firstNumber_ = -1;
    index_ = 0;
    cache_.clear();
    generation_ = NextGeneration();
    averager_.CloseAverager();
    settings_ = &settings;
    averager_.ConfigureAverager(settings);
}

void WindowData::ReadFirst() {
    if (state_ == Complete) {
        index_ = 0;
        return;
    }
    // A pass given up before its end leaves nothing for this one to append to.
    cache_.clear();
    generation_ = NextGeneration();
    averager_.ReadFirstAverage();
    if (averager_.IsAveragerAtEnd()) {
        state_ = Complete;
        count_ = 0;
        index_ = 0;
        return;
    }
    firstNumber_ = averager_.GetCurrentAverage().GetNumber();
    Append(averager_.GetCurrentAverage());
}

void WindowData::ReadNext() {
    if (state_ == Complete) {
        ++index_;
        return;
    }
    averager_.ReadNextAverage();
    if (averager_.IsAveragerAtEnd()) {
        state_ = Complete;
        const std::int64_t count =
            static_cast<std::int64_t>(averager_.GetCurrentAverage().GetNumber()) - firstNumber_ + 1;
        count_ = static_cast<std::int32_t>(count);
        index_ = cache_.size();
        return;
    }
    Append(averager_.GetCurrentAverage());
}

void WindowData::ReadAll() {
    if (state_ == Complete) {
        return;
    }
    for (ReadFirst(); !IsAtEnd(); ReadNext()) {
    }
}

bool WindowData::IsAtEnd() const {
    return state_ == Complete ? index_ >= cache_.size() : averager_.IsAveragerAtEnd();
}

const MeasRecord& WindowData::GetCurrent() const {
    if (state_ == Complete) {
        static const MeasRecord none;
        return index_ < cache_.size() ? cache_[index_] : none;
    }
    return averager_.GetCurrentAverage();
}

bool WindowData::AppendRecord(const MeasRecord& record) {
    // Only the measurement right after the last kept one: kept records that end earlier (the
    // range was moved back, or a measurement was missed) would leave a gap before it.
    if (state_ != Complete || !settings_ || cache_.empty() ||
        record.GetNumber() != cache_.back().GetNumber() + 1) {
        return false;
    }
    Append(averager_.AverageAppended(record));
    DropBeforeRangeStart();
    firstNumber_ = cache_.empty() ? -1 : cache_.front().GetNumber();
    count_ = cache_.empty() ? 0 : cache_.back().GetNumber() - firstNumber_ + 1;
    index_ = cache_.size();
    return true;
}

void WindowData::Append(const MeasRecord& record) {
    cache_.push_back(record);
    generation_ = NextGeneration();
}

void WindowData::DropBeforeRangeStart() {
    if (settings_->IsNumberMode()) {
        const std::int32_t first = settings_->GetRangeFirstNum();
        while (!cache_.empty() && cache_.front().GetNumber() < first) {
            cache_.pop_front();
        }
    } else {
        const std::time_t first = settings_->GetRangeFirstTime();
        while (!cache_.empty() && cache_.front().GetTime() < first) {
            cache_.pop_front();
        }
    }
}

#include "emulator/devices/event_queue.h"

#include <algorithm>

namespace orvek::emulator {

void EventQueue::Schedule(Event& event, PanelTime when) {
  Cancel(event);
  event.when_ = when;
  event.order_ = ++order_;
  // Sorted from the latest to the next, so that the next is taken from the back.
  auto position = std::ranges::find_if(events_, [&](const Event* other) {
    return other->when_ < when || (other->when_ == when && other->order_ < event.order_);
  });
  events_.insert(position, &event);
  if (when < deadline_ && onEarlier_) onEarlier_();
}

void EventQueue::Cancel(Event& event) {
  if (!event.Pending()) return;
  std::erase(events_, &event);
  event.when_ = kNever;
}

void EventQueue::RunDue() {
  while (!events_.empty() && events_.back()->when_ <= clock_) {
    Event* event = events_.back();
    events_.pop_back();
    event->when_ = kNever;
    event->action_();
  }
}

}  // namespace orvek::emulator

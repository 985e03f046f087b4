#pragma once
#include <string>

#include "model/progress_record.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/text.h"

// What the progress views share. They show what the progress record says where the player
// decides, and only read the record.
namespace estrellas::record_view {

inline const ProgressRecord& record(Component& c) { return c.runtime().state<ProgressRecord>(); }

inline void setText(const Ref<Text>& t, const std::string& value) {
  if (t && t->text != value) t->setText(value);
}

}  // namespace estrellas::record_view

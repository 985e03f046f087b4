#pragma once
#include <string>

#include "model/progress_record.h"

namespace estrellas {

// The record as JSON text: the kSaveMemberCount save members in file order, by their names in the file, the
// states as texts or null. What `savetool dump` prints and the headless `dump` command shows.
std::string recordJson(const ProgressRecord& record);

}  // namespace estrellas

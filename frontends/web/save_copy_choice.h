#pragma once

namespace estrellas {

// One store's copy of the save file, as the page found it.
struct SaveCopy {
  bool present = false;
  bool decodes = false;   // the game's own reader accepts it
  double writtenMs = 0;   // when it was written (the page's clock, milliseconds)
};

// What to do with two copies of the save file from two stores.
struct SaveCopyChoice {
  bool second = false;          // the game goes on from the second copy
  bool keepLoserAside = false;  // the copy not used is there and does not decode: keep its bytes
  bool tell = false;            // a copy that decodes was used instead of one that does not
};

// A copy that decodes beats one that does not (or none), whatever their times; between two that
// decode, the later written wins; a tie keeps the first. Two damaged copies: the later one is put
// in place (the game then treats it as it treats any damaged file), the other kept aside.
SaveCopyChoice chooseSaveCopy(const SaveCopy& first, const SaveCopy& second);

}  // namespace estrellas

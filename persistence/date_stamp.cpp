#include "persistence/date_stamp.h"

namespace estrellas {

namespace {

// value in decimal, at least `width` digits (a sign first when negative).
void appendDigits(std::string& out, long long value, int width) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int pad = n; pad < width; ++pad) out += '0';
  while (n > 0) out += digits[--n];
}

}  // namespace

std::string dashedDate(const std::tm& time) {
  std::string out;
  appendDigits(out, 1900LL + time.tm_year, 4);
  out += '-';
  appendDigits(out, time.tm_mon + 1, 2);
  out += '-';
  appendDigits(out, time.tm_mday, 2);
  return out;
}

std::string compactUtcStamp(const std::tm& utc) {
  std::string out;
  appendDigits(out, 1900LL + utc.tm_year, 4);
  appendDigits(out, utc.tm_mon + 1, 2);
  appendDigits(out, utc.tm_mday, 2);
  out += 'T';
  appendDigits(out, utc.tm_hour, 2);
  appendDigits(out, utc.tm_min, 2);
  appendDigits(out, utc.tm_sec, 2);
  out += 'Z';
  return out;
}

}  // namespace estrellas

#pragma once

#include <ctime>
#include <string>

namespace estrellas {

// Dates in file names, written digit by digit (the browser build's strftime is a large piece of
// JavaScript for these two forms). Fields are taken as they are, each padded with zeros.

// "2023-11-14": the date of a time, as an exported save's name carries it.
std::string dashedDate(const std::tm& time);

// "20231114T221320Z": a UTC time, as the name of a save file kept aside carries it.
std::string compactUtcStamp(const std::tm& utc);

}  // namespace estrellas

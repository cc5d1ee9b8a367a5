#pragma once
// The three files the program keeps, all in the program's directory.

inline constexpr char kSettingsFileName[] = "VCalend.INI";
inline constexpr char kNotesFileName[] = "VCal01.DAT";
inline constexpr char kPictureListFileName[] = "VCal02.DAT";

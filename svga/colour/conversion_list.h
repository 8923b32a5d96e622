// The ConversionList: conversion tables by name (the name of the palette each was built
// from), kept in ".ccv" files of exactly the 32768 table bytes, and the current
// conversion table through which the RGB pixel routines, image drawing and colour mixing
// go. Names compare without regard to the case of A-Z over 19 characters.
//
// The current conversion table is a plain reference: it becomes none only when its table
// is freed here, and follows its table when ReplaceConversionTable replaces it.
#pragma once

#include <cstdint>

#include "svga/core/palette_types.h"

namespace svga {

/// The extension of conversion-table files.
inline constexpr char kConversionExtension[] = ".ccv";
/// The size of a conversion table and of its file.
inline constexpr int kConversionTableBytes = 32768;
/// SaveConversionTable keeps this much of the directory it is given.
inline constexpr int kConversionDirectoryChars = 85;
/// SaveConversionTable finds its table comparing this many characters.
inline constexpr int kConversionSaveNameChars = 8;

// GetConversionTable flags.
inline constexpr int32_t CCV_BUILD = 1;     ///< (re)build from the palette of that name
inline constexpr int32_t CCV_NO_BUILD = 2;  ///< only a listed table or a file will do

/// 1. Null or empty name: null. 2. A listed name: with CCV_BUILD the table is rebuilt from
/// GetPalette(name) (null when there is none); the listed table. 3. Without CCV_BUILD: the
/// file name.ccv (current directory, then the search directories), which must hold exactly
/// 32768 bytes, read into a new listed table. 4. With CCV_NO_BUILD: null. 5. A new table
/// built from GetPalette(name) and listed. Every failure leaves the list as it was.
ConversionTable* GetConversionTable(const char* name, int32_t flags);

/// 0; 1 the name is listed already (or null); 3 out of memory. The list owns the table.
int32_t RegisterConversionTable(const char* name, ConversionTable* table);

/// 0; 1 the name is null, empty or not listed. The table is freed when no other entry refers
/// to it (the current conversion table then becomes none).
int32_t UnloadConversionTable(const char* name);

/// all != 0: every entry; all == 0: every entry whose table is not the current one. 0.
int32_t UnloadConversionTables(int32_t all);

/// UnloadConversionTables(1), then the array is freed (no array, count 0, capacity 0).
void FreeConversionTables();

/// Writes the table listed as `name` (found over 8 characters) to: the directory cut to 85
/// characters and a "/" unless it ends with one (nothing for a null or empty directory),
/// the name, and ".ccv" unless the path ends with it. 0; 1 name null or empty; 2 not listed;
/// 3 the file cannot be created; 4 the write was short (the partial file is removed).
int32_t SaveConversionTable(const char* name, const char* directory);

/// The entry takes `table`; the current table follows; the old table is freed when no
/// entry refers to it any more. 0; 1 name null or empty, or table null; 2 not listed.
int32_t ReplaceConversionTable(const char* name, ConversionTable* table);

/// 0; 1 a name null or empty; 2 the old name is not listed; 3 the new name is listed.
int32_t RenameConversionTable(const char* old_name, const char* new_name);

}  // namespace svga

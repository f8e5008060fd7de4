// How large a demuxer's index of an ISO media movie (MP4, MOV, M4V) grows, as the movie's own boxes
// declare it, read before any demuxer builds that index.
#pragma once

#include <cstdint>

#include "imaging/capture_time_reader.h"

namespace tavo {

// The entries of a movie's index, counted from the numbers its boxes give.
struct DeclaredMovieIndex {
  // The samples of every track: those the sample tables (stsz, stz2) declare and those the
  // fragments' runs (trun) declare.
  uint64_t samples = 0;
  // The entries an index that applies the tracks' edit lists may reach: each track's samples once for
  // every entry of its edit list, as every entry may show the whole track again.
  uint64_t edited_samples = 0;
  // False when the file has more boxes than are read; the counts are then those of the boxes read.
  bool counted_all = true;
};

// The index the bytes declare, read box by box through the first movie box and the movie
// fragments; zeros when they hold no movie box or no ISO media at all. Reads at most a bounded
// number of box headers, so that any file is read in bounded time, and never fails on any bytes.
DeclaredMovieIndex declared_movie_index(ByteRange& file);

}  // namespace tavo

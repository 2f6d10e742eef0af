#pragma once
// Figures of the view on a form, fetching from a server inside the program: how long one
// heavy page keeps the window's thread from answering and what the page costs in memory; how
// many layouts a page of many pictures without sizes makes while they arrive.
#include <cstddef>

namespace albrix::bench {

void MeasureHeavyPage(std::size_t bytes);
void MeasurePictureBurst(int rows);

}  // namespace albrix::bench

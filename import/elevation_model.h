#pragma once

// Heights from elevation rasters: any format and reference system GDAL reads
// (WGS 84 where a file names none), several tiles taken as one mosaic,
// sampled bilinearly between the four nearest cell centres.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import/track_input.h"

namespace scenario::import {

struct RasterInput {
  std::string name;   // the file's name: GDAL tells some formats by it (N49E011.hgt, .zip)
  std::string bytes;  // the whole file
};

struct RasterFailure {
  std::string name;
  std::string what;
};

class ElevationModel {
 public:
  // Opens every raster; the first that cannot be read is the failure.
  static std::unique_ptr<ElevationModel> open(std::vector<RasterInput> rasters, std::optional<RasterFailure>& failure);
  ~ElevationModel();
  ElevationModel(const ElevationModel&) = delete;
  ElevationModel& operator=(const ElevationModel&) = delete;

  // Metres above the raster's datum; none where no tile covers the place or a
  // cell it needs holds no height (a void).
  std::optional<double> height_at(const GeoPoint& place);

  // The size of the first raster's cells on the ground, in metres.
  double cell_size_m() const;

  enum class Gap { none, uncovered, void_cell };
  // Why the last height_at gave none.
  Gap last_gap() const { return last_gap_; }

 private:
  struct Tile;
  ElevationModel() = default;
  std::optional<double> cell_height(size_t tile, long column, long row);
  std::optional<double> cell_height_anywhere(size_t tile, long column, long row);

  std::vector<std::unique_ptr<Tile>> tiles_;
  Gap last_gap_ = Gap::none;
};

}  // namespace scenario::import

/*
 * Loads elevation rasters from in-memory file bytes through GDAL and answers heights at WGS 84
 * places by bilinear sampling. open copies each input into a GDAL memory file and unwraps zips. It
 * opens band 1, inverts the geotransform, and builds a transform from WGS 84 only when the
 * raster's reference system differs. Each Tile keeps these together with a cache of 256-cell
 * blocks read on first use. height_at tries tiles in order and asks cell_height for the four cell
 * centres around the place; cell_height_anywhere resolves cells past a tile's edge from the other
 * tiles, and last_gap_ records why the latest call gave no height.
 */
#include "import/elevation_model.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace scenario::import {
namespace {

// Cells are read in square blocks of this many, as the line first needs each.
constexpr long kBlock = 256;

// GDAL registration and the error handler are process-wide, so call_once runs them a single time
// even when several models are opened from different threads.
void register_drivers_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    GDALAllRegister();
    // GDAL's own complaints become our failures, not lines on standard error.
    CPLSetErrorHandler(CPLQuietErrorHandler);
  });
}

// Keeps only the base name, so GDAL can still tell the format by its extension, and puts each
// input in its own numbered directory (…_0/, …_1/). Two inputs both named N49E011.hgt therefore
// never share a path; the counter is atomic so concurrent opens also get distinct numbers.
std::string memory_path(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  std::string base = name;
  const size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  return "/vsimem/scenario_import_" + std::to_string(counter++) + "/" + base;
}

// Only a lowercase ".zip" suffix matches, and names shorter than four characters never do.
bool is_zip_name(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".zip") == 0; }

}  // namespace

struct ElevationModel::Tile {
  std::string memory_file;
  std::string raster;  // what GDAL opens: the memory file, or a file inside it
  // The buffer the memory file points into; GDAL is given it without ownership, so it must outlive
  // the dataset.
  std::string bytes;
  GDALDataset* dataset = nullptr;
  GDALRasterBand* band = nullptr;
  std::unique_ptr<OGRCoordinateTransformation> from_wgs84;  // none when the raster is in WGS 84 degrees
  // Pixel-from-raster-coordinate coefficients, produced by GDALInvGeoTransform in open.
  double inverse[6] = {};
  long columns = 0;
  long rows = 0;
  std::optional<double> no_data;
  // Keyed by (block column, block row); blocks are only ever added, so every block read stays
  // cached for the tile's life.
  std::map<std::pair<long, long>, std::vector<float>> blocks;

  // Closes the dataset before unlinking the memory file it reads; the bytes member is destroyed
  // only after this body runs.
  ~Tile() {
    if (dataset) GDALClose(dataset);
    VSIUnlink(memory_file.c_str());
  }

  // Fractional pixel place (0,0 = the top left corner of the first cell).
  bool pixel_of(const GeoPoint& place, double& column, double& row) const {
    double x = place.lon;
    double y = place.lat;
    // Transform rewrites x and y in place into the raster's own coordinates; without from_wgs84,
    // longitude and latitude are used as they are.
    if (from_wgs84 && !from_wgs84->Transform(1, &x, &y)) return false;
    // With an origin at longitude 11 and cells 1/3600 degree wide, inverse[1] is 3600 and
    // inverse[0] is -39600, so longitude 11.5 gives column 1800.
    column = inverse[0] + x * inverse[1] + y * inverse[2];
    row = inverse[3] + x * inverse[4] + y * inverse[5];
    return std::isfinite(column) && std::isfinite(row);
  }

  // Expects a column and row inside the tile; because both are non-negative, integer division
  // yields the block that holds them.
  std::optional<float> cell(long column, long row) {
    const std::pair<long, long> key{column / kBlock, row / kBlock};
    auto found = blocks.find(key);
    if (found == blocks.end()) {
      const long x0 = key.first * kBlock;
      const long y0 = key.second * kBlock;
      // Blocks at the right or bottom edge are narrower: with 3601 columns, block 14 starts at
      // 3584 and is 17 wide.
      const long width = std::min(kBlock, columns - x0);
      const long height = std::min(kBlock, rows - y0);
      std::vector<float> values(static_cast<size_t>(width * height));
      if (band->RasterIO(GF_Read, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(width),
                         static_cast<int>(height), values.data(), static_cast<int>(width), static_cast<int>(height),
                         GDT_Float32, 0, 0) != CE_None) {
        // A failed read leaves the whole block as NaN, which reads as a void. It is cached like
        // any other block, so it is not read again.
        values.assign(values.size(), std::nanf(""));
      }
      found = blocks.emplace(key, std::move(values)).first;
    }
    // The cached vector is row-major with the block's own width, so the width is recomputed here
    // to index it.
    const long width = std::min(kBlock, columns - key.first * kBlock);
    const float value =
        found->second[static_cast<size_t>((row - key.second * kBlock) * width + column - key.first * kBlock)];
    // no_data was stored after rounding to float, so this equality holds for cells read as
    // Float32.
    if (!std::isfinite(value) || (no_data && static_cast<double>(value) == *no_data)) return std::nullopt;
    return value;
  }
};

ElevationModel::~ElevationModel() = default;

// On the first failure it fills failure and returns nullptr; tiles already opened are dropped with
// the model.
std::unique_ptr<ElevationModel> ElevationModel::open(std::vector<RasterInput> rasters,
                                                     std::optional<RasterFailure>& failure) {
  register_drivers_once();
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<ElevationModel> model(new ElevationModel());
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  // Traditional GIS order makes x the longitude and y the latitude, matching how pixel_of feeds
  // Transform.
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  for (RasterInput& input : rasters) {
    auto tile = std::make_unique<Tile>();
    tile->bytes = std::move(input.bytes);
    tile->memory_file = memory_path(input.name);
    // FALSE means GDAL will not free the buffer; tile->bytes keeps owning it.
    VSILFILE* file = VSIFileFromMemBuffer(tile->memory_file.c_str(), reinterpret_cast<GByte*>(tile->bytes.data()),
                                          static_cast<vsi_l_offset>(tile->bytes.size()), FALSE);
    if (!file) {
      failure = RasterFailure{input.name, "cannot be handed to GDAL"};
      return nullptr;
    }
    // Closing the handle keeps the memory file registered until ~Tile unlinks it.
    VSIFCloseL(file);
    tile->raster = tile->memory_file;
    if (is_zip_name(input.name)) {
      // A zipped tile (SRTM's N49E011.hgt.zip): the raster inside it.
      const std::string inside = "/vsizip/" + tile->memory_file;
      char** names = VSIReadDir(inside.c_str());
      // The first entry whose name contains a dot is taken as the raster. If there is none, the
      // zip path itself is opened.
      for (char** n = names; n && *n; ++n) {
        if (std::string(*n).find('.') != std::string::npos) {
          tile->raster = inside + "/" + *n;
          break;
        }
      }
      CSLDestroy(names);
    }
    // Clears any earlier message so that the reason reported below comes from this open.
    CPLErrorReset();
    tile->dataset = static_cast<GDALDataset*>(GDALOpen(tile->raster.c_str(), GA_ReadOnly));
    if (!tile->dataset || tile->dataset->GetRasterCount() < 1) {
      const std::string why = CPLGetLastErrorMsg();
      failure = RasterFailure{input.name, "is not a raster GDAL reads" + (why.empty() ? "" : ": " + why)};
      return nullptr;
    }
    tile->band = tile->dataset->GetRasterBand(1);
    tile->columns = tile->dataset->GetRasterXSize();
    tile->rows = tile->dataset->GetRasterYSize();
    int has_no_data = 0;
    const double no_data = tile->band->GetNoDataValue(&has_no_data);
    // Rounded to float as the cells are: a no-data value such as 0.1 would otherwise never equal
    // any cell read as Float32.
    if (has_no_data) tile->no_data = static_cast<double>(static_cast<float>(no_data));
    double transform[6];
    // GDALInvGeoTransform fails on a degenerate transform, for example one with zero cell size, so
    // such rasters are refused here.
    if (tile->dataset->GetGeoTransform(transform) != CE_None || !GDALInvGeoTransform(transform, tile->inverse)) {
      failure = RasterFailure{input.name, "has no georeference: GDAL cannot tell where its cells lie"};
      return nullptr;
    }
    // A missing or empty reference leaves from_wgs84 null, and the raster's coordinates are then
    // read as WGS 84 degrees.
    if (const OGRSpatialReference* reference = tile->dataset->GetSpatialRef(); reference && !reference->IsEmpty()) {
      OGRSpatialReference target(*reference);
      target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      if (!target.IsSame(&wgs84)) {
        tile->from_wgs84.reset(OGRCreateCoordinateTransformation(&wgs84, &target));
        if (!tile->from_wgs84) {
          failure = RasterFailure{input.name, "is in a reference system GDAL cannot reach from WGS 84"};
          return nullptr;
        }
      }
    }
    model->tiles_.push_back(std::move(tile));
  }
  return model;
}

// Out-of-range cells come from the bilinear neighbours of a place within half a cell of the tile's
// edge.
std::optional<double> ElevationModel::cell_height(size_t tile, long column, long row) {
  Tile& t = *tiles_[tile];
  if (column < 0 || row < 0 || column >= t.columns || row >= t.rows) return cell_height_anywhere(tile, column, row);
  return t.cell(column, row);
}

// A cell just past a tile's edge: the nearest cell of whichever other tile holds its centre.
std::optional<double> ElevationModel::cell_height_anywhere(size_t tile, long column, long row) {
  // The geotransform maps the cell's centre, hence the +0.5, into this tile's coordinates.
  double transform[6];
  tiles_[tile]->dataset->GetGeoTransform(transform);
  double x = transform[0] + (static_cast<double>(column) + 0.5) * transform[1] +
             (static_cast<double>(row) + 0.5) * transform[2];
  double y = transform[3] + (static_cast<double>(column) + 0.5) * transform[4] +
             (static_cast<double>(row) + 0.5) * transform[5];
  // The inverse transformation is built on each call, turning the centre back into WGS 84
  // longitude and latitude.
  if (tiles_[tile]->from_wgs84) {
    std::unique_ptr<OGRCoordinateTransformation> back(tiles_[tile]->from_wgs84->GetInverse());
    if (!back || !back->Transform(1, &x, &y)) return std::nullopt;
  }
  for (size_t other = 0; other < tiles_.size(); ++other) {
    if (other == tile) continue;
    Tile& t = *tiles_[other];
    double c = 0;
    double r = 0;
    if (!t.pixel_of({y, x}, c, r)) continue;
    // Flooring picks the other tile's cell that contains the centre, not an interpolation.
    const auto nc = static_cast<long>(std::floor(c));
    const auto nr = static_cast<long>(std::floor(r));
    if (nc >= 0 && nr >= 0 && nc < t.columns && nr < t.rows) return t.cell(nc, nr);
  }
  // At the mosaic's outer edge, the edge cell stands for the half cell beyond it.
  Tile& own = *tiles_[tile];
  return own.cell(std::clamp(column, 0L, own.columns - 1), std::clamp(row, 0L, own.rows - 1));
}

// Only the first tile is measured; an empty model gives 0.
double ElevationModel::cell_size_m() const {
  if (tiles_.empty()) return 0;
  const Tile& t = *tiles_.front();
  double transform[6];
  t.dataset->GetGeoTransform(transform);
  const double across = std::abs(transform[1]);
  const double down = std::abs(transform[5]);
  const OGRSpatialReference* reference = t.dataset->GetSpatialRef();
  // For a projected system, the mean of the two cell sides is multiplied by GetLinearUnits to give
  // metres.
  if (reference && reference->IsProjected()) return (across + down) / 2 * reference->GetLinearUnits();
  // Degrees: one of latitude is 111 km, one of longitude shrinks with the latitude.
  const double lat = (transform[3] + transform[5] * static_cast<double>(t.rows) / 2) * std::numbers::pi / 180;
  return (across * std::cos(lat) + down) / 2 * 111320;
}

std::optional<double> ElevationModel::height_at(const GeoPoint& place) {
  // Stays uncovered unless some tile contains the place.
  last_gap_ = Gap::uncovered;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    Tile& t = *tiles_[i];
    double column = 0;
    double row = 0;
    if (!t.pixel_of(place, column, row)) continue;
    // The first tile in input order that contains the place decides the height, even where tiles
    // overlap.
    if (column < 0 || row < 0 || column >= static_cast<double>(t.columns) || row >= static_cast<double>(t.rows)) {
      continue;
    }
    // Between the four cell centres around the place.
    const double u = column - 0.5;
    const double v = row - 0.5;
    const auto c0 = static_cast<long>(std::floor(u));
    const auto r0 = static_cast<long>(std::floor(v));
    const double fu = u - static_cast<double>(c0);
    const double fv = v - static_cast<double>(r0);
    const std::optional<double> h00 = cell_height(i, c0, r0);
    const std::optional<double> h10 = cell_height(i, c0 + 1, r0);
    const std::optional<double> h01 = cell_height(i, c0, r0 + 1);
    const std::optional<double> h11 = cell_height(i, c0 + 1, r0 + 1);
    // A single void among the four makes the whole sample void; the other tiles are not tried.
    if (!h00 || !h10 || !h01 || !h11) {
      last_gap_ = Gap::void_cell;
      return std::nullopt;
    }
    last_gap_ = Gap::none;
    return (*h00 * (1 - fu) + *h10 * fu) * (1 - fv) + (*h01 * (1 - fu) + *h11 * fu) * fv;
  }
  return std::nullopt;
}

}  // namespace scenario::import

/*
 * Paints square, opaque surface tiles that repeat without a seam. Each painter hands Tile a colour
 * function of the position, and Tile samples it once per texel and rounds the result to a few
 * levels. The functions draw their irregularity from Noise, Fbm and Voronoi, which all rest on
 * Hash, so fixed seeds give the same pixels on every run. Seamlessness depends on wrapping lattice
 * indices and on whole numbers of rows, columns and waves per tile.
 */
#include "WorldTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace make_textures {
namespace {

constexpr int tileSize = 256;  // texels along each side of every world texture
constexpr int shades = 32;     // levels per channel: small files, no visible banding at this size

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scaled(Rgb c, double s) { return {c.r * s, c.g * s, c.b * s}; }
// Clamps first, so callers may pass ratios outside 0 to 1, such as a distance over a line's width.
// The slope is zero at both ends, which hides the lattice lines in Noise.
double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

uint32_t Hash(int x, int y, int seed) {
  // Unsigned arithmetic makes the overflow wrap by definition. Changing a constant here redraws
  // every texture.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// The low 24 bits over 2^24, so the result can be 0 but never 1.
double Random(int x, int y, int seed) { return (Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000); }
// C++'s % keeps the sign of the dividend, hence the second step: with period 6, -1 becomes 5 and 6
// becomes 0.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Value noise on a lattice of `across` × `down` cells over the tile, so that it wraps at the edges.
double Noise(double x, double y, int across, int down, int seed) {
  double fx = x * across, fy = y * down;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
  // Wrapping the corners gives the last cell the first column or row as its neighbour, so opposite
  // edges agree. Both counts must be at least 1, or Wrap divides by zero.
  auto at = [&](int dx, int dy) { return Random(Wrap(ix + dx, across), Wrap(iy + dy, down), seed); };
  double top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
  double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
  return top + (bottom - top) * ty;
}

double Noise(double x, double y, int period, int seed) { return Noise(x, y, period, period, seed); }

// Octaves of noise, each twice as fine and half as strong: 0 to 1. `stretch` makes the cells
// that many times longer down the tile than across.
double Fbm(double x, double y, int period, int seed, int octaves = 4, int stretch = 1) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Doubling keeps the cell counts whole, so each octave still wraps; Planks' period 32 with
    // stretch 8 gives 32×4, 64×8 and 128×16 cells. The max keeps at least one row when the stretch
    // exceeds the period.
    sum += amplitude * Noise(x, y, period << o, std::max(1, (period << o) / stretch), seed + o);
    weight += amplitude;
    amplitude *= 0.5;
  }
  // Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875; dividing by that brings the sum back to 0
  // to 1.
  return sum / weight;
}

// The nearest and second-nearest of one jittered point per cell of a wrapping `cells` × `cells`
// grid, in cells; and the nearest point's cell, for a colour per stone.
struct Cells {
  double nearest, second;
  int id;
};
Cells Voronoi(double x, double y, int cells, int seed, double jitter = 0.8) {
  double fx = x * cells, fy = y * cells;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  Cells c{9, 9, 0};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int cx = Wrap(ix + dx, cells), cy = Wrap(iy + dy, cells);
      // The wrapped cell picks the offset, but the unwrapped one places the point, so distances
      // stay right across the tile's edge. With jitter 0.8 the point lies 0.1 to 0.9 of the way
      // across its cell.
      double px = ix + dx + 0.5 + jitter * (Random(cx, cy, seed) - 0.5);
      double py = iy + dy + 0.5 + jitter * (Random(cx, cy, seed + 1) - 0.5);
      double d = std::hypot(fx - px, fy - py);
      if (d < c.nearest) {
        // The old nearest must move down to second before it is overwritten.
        c.second = c.nearest;
        c.nearest = d;
        // Built from the wrapped cell, so a stone cut by the tile's edge has one id, and one
        // colour, on both sides.
        c.id = cy * cells + cx;
      } else if (d < c.second) {
        c.second = d;
      }
    }
  return c;
}

// A tile from a function of the position (0 to 1 across and down), one sample per texel at its
// middle, in `shades` levels per channel.
Image Tile(std::string name, const std::function<Rgb(double x, double y)>& colourAt) {
  Image image{std::move(name), tileSize, tileSize, std::vector<uint8_t>(size_t{tileSize} * tileSize * 4)};
  for (int py = 0; py < tileSize; ++py)
    for (int px = 0; px < tileSize; ++px) {
      // Texel middles keep both coordinates strictly below 1, so a painter's static_cast<int>(y *
      // rows) never reaches rows.
      Rgb c = colourAt((px + 0.5) / tileSize, (py + 0.5) / tileSize);
      auto byte = [](double v) {
        // For example 0.5 gives 15.5, rounds to level 16 of 31 and is stored as 132. The clamp
        // also catches painters whose brightness runs slightly above 1.
        double level = std::round(std::clamp(v, 0.0, 1.0) * (shades - 1)) / (shades - 1);
        return static_cast<uint8_t>(std::lround(level * 255));
      };
      uint8_t* p = &image.rgba[(size_t(py) * tileSize + px) * 4];
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = 255;
    }
  return image;
}

Image Cobbles() {
  return Tile("cobbles", [](double x, double y) {
    Cells c = Voronoi(x, y, 6, 11);
    double gap = c.second - c.nearest;  // 0 on the joints between stones
    double stone = Smooth(gap / 0.14);
    double dome = 1 - 0.35 * c.nearest * c.nearest;
    double tone = 0.8 + 0.2 * Random(c.id, 0, 12);
    Rgb base = Mix(Rgb{0.86, 0.82, 0.76}, Rgb{0.78, 0.8, 0.84}, Random(c.id, 1, 12));
    Rgb top = Scaled(base, tone * dome * (0.92 + 0.08 * Fbm(x, y, 16, 13, 2)));
    return Mix(Rgb{0.42, 0.4, 0.36}, top, stone);
  });
}

Image CutStone() {
  return Tile("stone", [](double x, double y) {
    constexpr int rows = 4;
    int row = static_cast<int>(y * rows);
    double shift = (row % 2) * 0.25;
    double u = x * 2 + shift;  // two blocks per row
    // Odd rows run u up to 2.25, so column reaches 2; Wrap turns that into 0, the block cut by the
    // left edge.
    int column = static_cast<int>(std::floor(u));
    double fu = u - column, fv = y * rows - row;
    // A block is half a tile wide and a quarter high, so halving fv measures both directions in
    // block widths and makes all joints equally thick.
    double edge = std::min({fu, 1 - fu, (fv)*0.5, (1 - fv) * 0.5});
    double mortar = Smooth(edge / 0.035);
    double tone = 0.82 + 0.18 * Random(Wrap(column, 2), row, 21);
    double grain = 0.9 + 0.1 * Fbm(x, y, 8, 22);
    double bevel = 1 - 0.15 * (1 - Smooth(edge / 0.09));
    Rgb stone =
        Scaled(Mix(Rgb{0.9, 0.87, 0.8}, Rgb{0.82, 0.84, 0.86}, Random(Wrap(column, 2), row, 23)), tone * grain * bevel);
    return Mix(Rgb{0.5, 0.47, 0.42}, stone, mortar);
  });
}

Image Plaster() {
  return Tile("plaster", [](double x, double y) {
    double blotch = Fbm(x, y, 4, 31);
    double fine = Fbm(x, y, 32, 32, 2);
    double v = 0.88 + 0.08 * blotch + 0.05 * fine;
    return Rgb{v, v * 0.98, v * 0.94};
  });
}

Image RoofTiles() {
  return Tile("roof", [](double x, double y) {
    constexpr int rows = 8, perRow = 6;
    int row = static_cast<int>(y * rows);
    double u = x * perRow + (row % 2) * 0.5;
    int column = static_cast<int>(std::floor(u));
    double fu = u - column, fv = y * rows - row;
    // Each tile rounded at its lower edge, the row below tucked under it.
    double curve = 1 - std::pow(std::fabs(fu - 0.5) * 2, 2) * 0.25;
    double lower = Smooth((curve - fv) / 0.12);
    double side = Smooth(std::min(fu, 1 - fu) / 0.06);
    double tone = 0.8 + 0.2 * Random(Wrap(column, perRow), row, 41);
    double shade = (0.7 + 0.3 * fv) * side;
    // Mix serves as a scalar blend through its red channel: below the curved edge the value falls
    // to 0.45.
    double v = tone * Mix({shade, 0, 0}, {0.45, 0, 0}, 1 - lower).r;
    return Rgb{v, v * 0.93, v * 0.9};
  });
}

Image Planks() {
  return Tile("wood", [](double x, double y) {
    constexpr int boards = 4;
    int board = static_cast<int>(x * boards);
    double fx = x * boards - board;
    double gap = Smooth(std::min(fx, 1 - fx) / 0.05);
    // A seed per board breaks the grain at each gap.
    double grain = Fbm(x, y, 32, 51 + board, 3, 8);  // long streaks down the board
    double rings = 0.5 + 0.5 * std::sin((grain * 3 + fx * 1.5) * 3.14159);
    double tone = 0.82 + 0.14 * Random(board, 0, 52);
    double v = tone * (0.86 + 0.1 * rings);
    return Mix(Rgb{0.35, 0.3, 0.26}, Rgb{v, v * 0.92, v * 0.84}, gap);
  });
}

Image Grass() {
  return Tile("grass", [](double x, double y) {
    double patches = Fbm(x, y, 4, 61);
    // The product is high only where both noises are, which leaves scattered bright flecks.
    double blades = Noise(x, y, 64, 62) * Noise(x, y, 128, 63);
    double v = 0.78 + 0.14 * patches + 0.22 * blades;
    // Noise below 0.3 gives the first tint, above 0.8 the second, with a blend between.
    return Mix(Rgb{v * 0.92, v, v * 0.82}, Rgb{v, v * 0.97, v * 0.78}, Smooth(Fbm(x, y, 8, 64) * 2 - 0.6));
  });
}

Image Dirt() {
  return Tile("dirt", [](double x, double y) {
    double ground = Fbm(x, y, 4, 71);
    Cells pebble = Voronoi(x, y, 24, 72, 0.9);
    double stone = 1 - Smooth(pebble.nearest / 0.22);
    double v = 0.8 + 0.14 * ground;
    Rgb earth{v, v * 0.93, v * 0.84};
    return Mix(earth, Scaled(Rgb{0.95, 0.93, 0.9}, 0.9 + 0.1 * Random(pebble.id, 0, 73)), stone * 0.7);
  });
}

Image Rock() {
  return Tile("rock", [](double x, double y) {
    double body = Fbm(x, y, 4, 81, 5);
    Cells crack = Voronoi(x, y, 3, 82, 0.9);
    // The fine noise shifts the gap by up to 0.02 either way, which roughens the crack's outline.
    double line = Smooth((crack.second - crack.nearest + 0.04 * (Fbm(x, y, 16, 83, 2) - 0.5)) / 0.035);
    // Four whole waves down the tile make the layers meet at top and bottom, while body bends
    // them.
    double strata = 0.5 + 0.5 * std::sin((y * 4 + body * 2.5) * 6.28318);
    double facet = 0.9 + 0.1 * Random(crack.id, 0, 84);  // each slab of rock its own tone
    double v = (0.7 + 0.22 * body + 0.1 * strata) * facet * (0.65 + 0.35 * line);
    return Rgb{v, v * 0.97, v * 0.93};
  });
}

Image Leaves() {
  return Tile("leaves", [](double x, double y) {
    Cells leaf = Voronoi(x, y, 12, 91, 0.9);
    double body = 1 - leaf.nearest;
    double vein = Smooth((leaf.second - leaf.nearest) / 0.1);
    double v = (0.62 + 0.38 * body * body) * (0.75 + 0.25 * vein) * (0.9 + 0.1 * Random(leaf.id, 0, 92));
    return Rgb{v * 0.9, v, v * 0.8};
  });
}

Image Cloth() {
  return Tile("cloth", [](double x, double y) {
    constexpr int threads = 32;
    double warp = 0.5 + 0.5 * std::sin(x * threads * 6.28318);
    double weft = 0.5 + 0.5 * std::sin(y * threads * 6.28318);
    // A checkerboard chooses which thread lies on top; an even thread count keeps it alternating
    // across the tile's edges.
    bool over = (static_cast<int>(x * threads) + static_cast<int>(y * threads)) % 2 == 0;
    double v = 0.82 + 0.12 * (over ? warp : weft) + 0.06 * Fbm(x, y, 8, 101, 2);
    return Rgb{v, v, v};
  });
}

// Ripples: bright bands where waves meet, for the water's surface to scroll.
Image Ripples() {
  return Tile("water", [](double x, double y) {
    Cells c = Voronoi(x, y, 5, 111, 0.9);
    // The reverse of the joints in Cobbles: 1 on the borders between cells, 0 once the gap reaches
    // 0.12.
    double band = 1 - Smooth((c.second - c.nearest) / 0.12);
    double v = 0.78 + 0.22 * band + 0.05 * Fbm(x, y, 8, 112, 2);
    return Rgb{v * 0.92, v * 0.97, v};
  });
}

}  // namespace

std::vector<Image> MakeWorldTextures() {
  return {Cobbles(), CutStone(), Plaster(), RoofTiles(), Planks(), Grass(),
          Dirt(),    Rock(),     Leaves(),  Cloth(),     Ripples()};
}

}  // namespace make_textures

/*
 * Tests SoftwareCanvas by drawing triangles into ARGB8888 surfaces in memory and reading the
 * pixels directly, without a renderer. Picture owns the surfaces, corner and kQuad build the
 * geometry, and expected with within1 supplies a floating-point reference for blending. The tests
 * go from blending and colour interpolation to exact texel copies, sampling that does not depend
 * on a frame's place in its sheet, edges shared by triangles, and input that must draw nothing.
 * Coordinates are in pixels with y downwards, and texture coordinates run from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/SoftwareCanvas.h"

namespace tf {
namespace {

// An ARGB8888 surface that frees itself.
struct Picture {
    SDL_Surface* surface;
    Picture(int w, int h, uint32_t fill = 0)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(surface, nullptr, fill);
    }
    ~Picture() { SDL_FreeSurface(surface); }
    // The pitch counts bytes, so the row is found on a byte pointer before the cast to whole
    // pixels.
    uint32_t& at(int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           y * surface->pitch)[x];
    }
};

SDL_Vertex corner(float x, float y, float u = 0.f, float v = 0.f,
                  SDL_Color c = {255, 255, 255, 255}) {
    return {{x, y}, c, {u, v}};
}

// Two triangles, 0-1-2 and 2-1-3, which share the diagonal from corner 1 to corner 2. The corners
// must therefore come in two parallel pairs, not in order around the quad.
constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};

// In ARGB8888 a shift of 24 gives alpha, 16 red, 8 green and 0 blue.
int channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xff);
}

// What SDL's blend modes give, worked out in floating point.
uint32_t expected(uint32_t s, uint32_t d, SDL_BlendMode blend) {
    // Only BLEND and ADD are modelled; anything that is not ADD gets the BLEND formula, so callers
    // deal with NONE themselves.
    const double a = channel(s, 24) / 255.0;
    int out[4];
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const double sc = channel(s, shift), dc = channel(d, shift);
        // For 0x80ff8040 over 0xff102030, a is 128 / 255, about 0.502, and red is 255 * 0.502 + 16
        // * 0.498, which rounds to 136.
        const double v =
            blend == SDL_BLENDMODE_ADD ? std::min(255.0, dc + sc * a) : sc * a + dc * (1.0 - a);
        out[k] = static_cast<int>(std::lround(v));
    }
    const double da = channel(d, 24);
    // Adding leaves the alpha of the target as it was; blending combines source and target alpha.
    out[3] = blend == SDL_BLENDMODE_ADD ? static_cast<int>(da)
                                        : static_cast<int>(std::lround(a * 255.0 + da * (1.0 - a)));
    return uint32_t(out[3]) << 24 | uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | out[2];
}

::testing::AssertionResult within1(uint32_t actual, uint32_t wanted) {
    // One step of difference per channel is allowed, because integer blending may round
    // differently from the floating-point reference.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(channel(actual, shift) - channel(wanted, shift)) > 1)
            return ::testing::AssertionFailure()
                   << std::hex << "got 0x" << actual << ", wanted 0x" << wanted;
    }
    return ::testing::AssertionSuccess();
}

// The texture and the frame each hold a single colour, so one wanted value serves for the whole
// row and a pixel that differs points to the path that drew it.
TEST(SoftwareCanvasTest, BlendsLikeSdlOnEveryPathAndEveryPixelOfARow) {
    struct Case {
        uint32_t texel, below;
        SDL_BlendMode blend;
    };
    const Case cases[] = {
        {0x80ff8040u, 0xff102030u, SDL_BLENDMODE_BLEND},
        {0x00ffffffu, 0xff123456u, SDL_BLENDMODE_BLEND},
        {0xffabcdefu, 0x40000000u, SDL_BLENDMODE_BLEND},
        {0x30ffffffu, 0x00000000u, SDL_BLENDMODE_BLEND},
        {0xc0f0f0f0u, 0xffe0e0e0u, SDL_BLENDMODE_ADD},
        {0x80204060u, 0x80102030u, SDL_BLENDMODE_ADD},
        {0x12345678u, 0xffffffffu, SDL_BLENDMODE_NONE},
    };
    // Seven pixels wide: four through the vector path, three after it; and scaled twice over.
    for (const Case& c : cases) {
        // A width of 7 draws the 7-texel texture one to one; 14 stretches it to twice its width.
        for (float width : {7.f, 14.f}) {
            Picture texture(7, 1, c.texel);
            Picture frame(14, 1, c.below);
            SoftwareCanvas canvas(frame.surface);
            const SDL_Vertex quad[4] = {corner(0, 1, 0, 1), corner(width, 1, 1, 1),
                                        corner(0, 0, 0, 0), corner(width, 0, 1, 0)};
            canvas.drawTriangles(texture.surface, quad, 4, kQuad, 6, c.blend);
            // NONE stores the texel untouched, alpha included.
            const uint32_t wanted =
                c.blend == SDL_BLENDMODE_NONE ? c.texel : expected(c.texel, c.below, c.blend);
            for (int x = 0; x < static_cast<int>(width); ++x)
                EXPECT_TRUE(within1(frame.at(x, 0), wanted)) << std::hex << c.texel << " x " << x;
            if (width < 14.f) {
                // The first pixel to the right of the quad must be untouched, which catches a
                // vector step that writes past the end.
                EXPECT_EQ(frame.at(7, 0), c.below);
            }
        }
    }
}

TEST(SoftwareCanvasTest, ColoursMultiplyTexelsAndBlendInterpolatesBetweenCorners) {
    Picture texture(4, 1, 0xff8080ffu);
    Picture frame(8, 2, 0xff000000u);
    SoftwareCanvas canvas(frame.surface);
    const SDL_Color half{128, 255, 0, 255};
    SDL_Vertex tinted[4] = {corner(0, 1, 0, 1, half), corner(4, 1, 1, 1, half),
                            corner(0, 0, 0, 0, half), corner(4, 0, 1, 0, half)};
    canvas.drawTriangles(texture.surface, tinted, 4, kQuad, 6, SDL_BLENDMODE_BLEND);
    // Channels multiply as texel * colour / 255: red 128 * 128 / 255 is 64 (0x40), green 128 * 255
    // / 255 stays 128 (0x80), and blue becomes 0.
    EXPECT_TRUE(within1(frame.at(0, 0), 0xff408000u));
    EXPECT_TRUE(within1(frame.at(3, 0), 0xff408000u));

    // Plain colour from black on the left to white on the right, one row.
    const SDL_Color black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // y 1 to 2 is the frame's second row, clear of the tinted quad in the first.
    SDL_Vertex ramp[4] = {corner(0, 2, 0, 0, black), corner(8, 2, 0, 0, white),
                          corner(0, 1, 0, 0, black), corner(8, 1, 0, 0, white)};
    canvas.drawTriangles(nullptr, ramp, 4, kQuad, 6, SDL_BLENDMODE_NONE);
    int previous = -1;
    for (int x = 0; x < 8; ++x) {
        const int red = channel(frame.at(x, 1), 16);
        // Colours are taken at pixel centres: x 0 gives 0.5 / 8 * 255, about 16, and x 7 gives
        // about 239, so neither end reaches pure black or white.
        EXPECT_NEAR(red, (x + 0.5) / 8.0 * 255.0, 1.0) << x;
        EXPECT_GT(red, previous);
        previous = red;
    }
}

TEST(SoftwareCanvasTest, UprightQuadsCopyTexelsExactlyFlippedScaledAndClipped) {
    Picture texture(4, 2);
    // The texels are numbered 1 to 8, so that no two are alike and none equals the empty 0; (3, 1)
    // holds 4 + 3 + 1 = 8.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) texture.at(x, y) = 0xff000000u | uint32_t(y * 4 + x + 1);
    Picture frame(8, 4);
    SoftwareCanvas canvas(frame.surface);
    auto draw = [&](float x0, float y0, float x1, float y1, float u0, float u1) {
        const SDL_Vertex quad[4] = {corner(x0, y1, u0, 1), corner(x1, y1, u1, 1),
                                    corner(x0, y0, u0, 0), corner(x1, y0, u1, 0)};
        canvas.drawTriangles(texture.surface, quad, 4, kQuad, 6, SDL_BLENDMODE_NONE);
    };
    draw(0, 0, 4, 2, 0, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.at(x, y), texture.at(x, y)) << x << "," << y;
    draw(4, 0, 8, 2, 1, 0);  // mirrored
    // With u running from 1 down to 0, frame column 4 shows texel 3 and column 7 shows texel 0.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.at(4 + x, 0), texture.at(3 - x, 0)) << x;
    draw(0, 2, 8, 4, 0, 1);  // twice as wide: each texel twice
    // Row 3 is the lower row of this quad, hence texture row 1; column 5 shows texel 5 / 2 = 2.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame.at(x, 3), texture.at(x / 2, 1)) << x;

    SDL_FillRect(frame.surface, nullptr, 0);
    const SDL_Rect clip{1, 1, 2, 1};
    canvas.setClip(&clip);
    draw(0, 0, 4, 2, 0, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The clip's right and bottom ends are exclusive: x 1 and 2 on row 1 are drawn.
            // Clipping must not shift the texels, so (1, 1) still shows texel (1, 1).
            const bool inside = x >= 1 && x < 3 && y == 1;
            EXPECT_EQ(frame.at(x, y), inside ? texture.at(x, y) : 0u) << x << "," << y;
        }
}

// A frame drawn shrunk or grown samples texel edges at pixel centres: the same frame at
// another place of another sheet must give the same pixels, so that packing sheets anew never
// changes what the player sees.
TEST(SoftwareCanvasTest, AFrameLooksTheSameWhereverItLiesInItsSheet) {
    constexpr int kSide = 150;
    struct Sheet {
        int w, h, x, y;
    };
    // The frame lies at the origin of the first sheet. In the others its edges fall at fractions
    // such as 304 / 766, which a float cannot hold exactly, so rounding could tip a sample to the
    // neighbouring texel.
    const Sheet sheets[] = {{512, 532, 0, 0}, {766, 276, 304, 72}, {1188, 2606, 777, 1931}};
    // Held by pointer so that each surface keeps one owner: a growing vector would copy a Picture,
    // and both copies would free the same surface.
    std::vector<std::unique_ptr<Picture>> pictures;
    for (const Sheet& sheet : sheets) {
        pictures.push_back(std::make_unique<Picture>(sheet.w, sheet.h));
        // Each pixel stores its own place in the frame, y in the second byte and x in the lowest;
        // both stay below 150 and fit. Pixel (7, 3) is 0xff000307, so a sample that is off by one
        // texel always shows.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pictures.back()->at(sheet.x + x, sheet.y + y) = 0xff000000u | uint32_t(y << 8 | x);
    }
    // The sides come to 37.5, 75, 112.5 and 225 pixels. The largest, placed at 33.25, ends at
    // 258.25 and so also runs over the edge of the 240-pixel frame.
    const float scales[] = {0.25f, 0.5f, 0.75f, 1.5f};
    const float places[] = {0.f, 10.5f, 33.25f};
    std::vector<uint32_t> first;
    for (size_t i = 0; i < std::size(sheets); ++i) {
        const Sheet& sheet = sheets[i];
        const float u0 = float(sheet.x) / float(sheet.w),
                    u1 = float(sheet.x + kSide) / float(sheet.w);
        const float v0 = float(sheet.y) / float(sheet.h),
                    v1 = float(sheet.y + kSide) / float(sheet.h);
        Picture frame(240, 240);
        SoftwareCanvas canvas(frame.surface);
        std::vector<uint32_t> drawn;
        for (float scale : scales) {
            for (float place : places) {
                // Clearing keeps the previous, possibly larger, drawing out of this comparison.
                canvas.clear({0, 0, 0, 0});
                const float x1 = place + kSide * scale, y1 = place + kSide * scale;
                // These corners start at the top, unlike the quads above, but still form the two
                // pairs that kQuad needs.
                const SDL_Vertex quad[4] = {corner(place, place, u0, v0), corner(x1, place, u1, v0),
                                            corner(place, y1, u0, v1), corner(x1, y1, u1, v1)};
                canvas.drawTriangles(pictures[i]->surface, quad, 4, kQuad, 6, SDL_BLENDMODE_NONE);
                for (int y = 0; y < 240; ++y)
                    for (int x = 0; x < 240; ++x) drawn.push_back(frame.at(x, y));
            }
        }
        // The first sheet's pixels become the reference for the later ones.
        if (i == 0) {
            first = drawn;
            continue;
        }
        size_t differ = 0;
        // Differences are counted, not checked singly: twelve drawings of 240 x 240 would make
        // 691,200 checks per sheet.
        for (size_t k = 0; k < drawn.size(); ++k) differ += drawn[k] != first[k];
        EXPECT_EQ(differ, 0u) << "frame at " << sheet.x << "," << sheet.y;
    }
}

TEST(SoftwareCanvasTest, TrianglesSharingEdgesCoverEveryPixelExactlyOnce) {
    // A fan of turned quads around one centre and a diamond: adding one step of red per
    // triangle shows every pixel they cover drawn exactly once, with no seam between them.
    Picture frame(64, 64, 0xff000000u);
    SoftwareCanvas canvas(frame.surface);
    // Added at full alpha, a red of 1 turns the red channel into a count of how often a pixel was
    // drawn.
    const SDL_Color step{1, 0, 0, 255};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const float cx = 32.f, cy = 32.f;
    const int spokes = 11;
    for (int i = 0; i < spokes; ++i) {
        const double a0 = 2 * M_PI * i / spokes + 0.3, a1 = 2 * M_PI * (i + 1) / spokes + 0.3;
        const int base = static_cast<int>(vertices.size());
        // Each triangle brings its own three vertices, so neighbours share an edge only through
        // equal coordinates, not through common indices.
        vertices.push_back(corner(cx, cy, 0, 0, step));
        // Rounding to whole pixels also closes the fan: the last spoke's angle is a full turn
        // beyond the first, and the tiny difference in its cosine and sine disappears.
        vertices.push_back(corner(std::round(cx + 29 * std::cos(a0)),
                                  std::round(cy + 29 * std::sin(a0)), 0, 0, step));
        vertices.push_back(corner(std::round(cx + 29 * std::cos(a1)),
                                  std::round(cy + 29 * std::sin(a1)), 0, 0, step));
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    canvas.drawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()),
                         indices.data(), static_cast<int>(indices.size()), SDL_BLENDMODE_ADD);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int red = channel(frame.at(x, y), 16);
            // A 2 would mean that both neighbours drew a pixel on their common edge.
            EXPECT_LE(red, 1) << x << "," << y;
            covered += red;
        }
    // Every pixel near the centre is covered: no gaps along the spokes.
    for (int y = 24; y < 40; ++y)
        for (int x = 24; x < 40; ++x) EXPECT_EQ(channel(frame.at(x, y), 16), 1) << x << "," << y;
    // An eleven-sided figure of radius 29 covers about 2500 pixels, so 2000 is a loose floor that
    // still catches missing triangles.
    EXPECT_GT(covered, 2000);
}

TEST(SoftwareCanvasTest, BrokenTrianglesDrawNothingAndDoNotCrash) {
    Picture texture(2, 2, 0xffffffffu);
    Picture frame(16, 16, 0xff000000u);
    SoftwareCanvas canvas(frame.surface);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first triangle has a corner that is not a number. The second is finite but reaches to
    // 1e30, far beyond what an int holds; it must be dropped whole, though part of it would lie
    // within the frame.
    const SDL_Vertex broken[4] = {corner(nan, 0), corner(8, 0), corner(0, 8), corner(1e30f, 8)};
    canvas.drawTriangles(texture.surface, broken, 4, kQuad, 6, SDL_BLENDMODE_BLEND);
    const SDL_Vertex fine[3] = {corner(0, 0), corner(8, 0), corner(0, 8)};
    // With three vertices the valid indices are 0 to 2, so 7 spoils the first triangle and -1 the
    // second.
    const int outside[6] = {0, 1, 7, -1, 1, 2};
    canvas.drawTriangles(texture.surface, fine, 3, outside, 6, SDL_BLENDMODE_BLEND);
    // Three corners on one line enclose no area, which would give a zero divisor when weights are
    // worked out; passing 3 uses only kQuad's first triangle.
    const SDL_Vertex flat[3] = {corner(0, 0), corner(8, 0), corner(16, 0)};
    canvas.drawTriangles(nullptr, flat, 3, kQuad, 3, SDL_BLENDMODE_NONE);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(frame.at(x, y), 0xff000000u) << x << "," << y;
}

}  // namespace
}  // namespace tf

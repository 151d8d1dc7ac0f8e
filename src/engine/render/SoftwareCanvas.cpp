#include "engine/render/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tf {

namespace {

// Corners further out than this (in pixels) are not drawn: their fixed-point edge values would
// not fit. Nothing on screen comes near it.
constexpr float kFarthest = 1 << 20;
// Sub-pixel precision of triangle corners.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t(1) << kSubBits;

// a * b / 255, rounded, for a and b in 0..255.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The same for the two channels held 16 bits apart in `lanes` (0x00XX00YY).
inline uint32_t lanes255(uint32_t lanes) {
    lanes += 0x800080u;
    return ((lanes + ((lanes >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
}

// A colour multiplying every texel; all 255 leaves them as they are.
struct Tint {
    uint32_t r, g, b, a;
    bool white() const { return (r & g & b & a) == 255; }
};

inline uint32_t tinted(uint32_t s, const Tint& t) {
    return mul255(s >> 24, t.a) << 24 | mul255((s >> 16) & 0xff, t.r) << 16 |
           mul255((s >> 8) & 0xff, t.g) << 8 | mul255(s & 0xff, t.b);
}

// Source over destination, neither premultiplied: colour s * a + d * (1 - a), alpha
// a + da * (1 - a), as SDL blends.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t ia = 255 - a;
    const uint32_t rb = lanes255((s & 0xff00ffu) * a + (d & 0xff00ffu) * ia);
    const uint32_t ag =
        lanes255((((s >> 8) & 0xffu) | 0xff0000u) * a + ((d >> 8) & 0xff00ffu) * ia);
    return rb | ag << 8;
}

// Colour d + s * a (saturated), alpha kept.
inline uint32_t added(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    const uint32_t rb = lanes255((s & 0xff00ffu) * a) + (d & 0xff00ffu);
    const uint32_t g = mul255((s >> 8) & 0xff, a) + ((d >> 8) & 0xff);
    const uint32_t r = std::min<uint32_t>(rb >> 16, 255);
    const uint32_t b = std::min<uint32_t>(rb & 0x1ff, 255);
    return (d & 0xff000000u) | r << 16 | std::min<uint32_t>(g, 255) << 8 | b;
}

template <SDL_BlendMode Blend>
inline uint32_t put(uint32_t s, uint32_t d) {
    if constexpr (Blend == SDL_BLENDMODE_BLEND) return over(s, d);
    if constexpr (Blend == SDL_BLENDMODE_ADD) return added(s, d);
    return s;
}

inline uint32_t* rowOf(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<size_t>(y) * surface->pitch);
}

inline const uint32_t* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                             static_cast<size_t>(y) * surface->pitch);
}

inline uint32_t packed(SDL_Color c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

#if defined(__SSE2__)
// x / 255, rounded, in every 16-bit lane (x at most 255 * 255).
inline __m128i lanesBy255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels (16 bits a channel) of `s` over `d`, as over() does.
inline __m128i overLanes(__m128i s, __m128i d) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i opaqueAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return lanesBy255(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, opaqueAlpha), alpha),
                                    _mm_mullo_epi16(d, inverse)));
}
#endif

// `count` texels from `src`, tinted unless White, over the pixels from `out`.
template <bool White>
void overRun(uint32_t* out, const uint32_t* src, int count, const Tint& tint) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintLanes =
        _mm_set_epi16(short(tint.a), short(tint.r), short(tint.g), short(tint.b), short(tint.a),
                      short(tint.r), short(tint.g), short(tint.b));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i sLow = _mm_unpacklo_epi8(s, zero), sHigh = _mm_unpackhi_epi8(s, zero);
        if constexpr (!White) {
            sLow = lanesBy255(_mm_mullo_epi16(sLow, tintLanes));
            sHigh = lanesBy255(_mm_mullo_epi16(sHigh, tintLanes));
        }
        const __m128i low = overLanes(sLow, _mm_unpacklo_epi8(d, zero));
        const __m128i high = overLanes(sHigh, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) out[i] = over(White ? src[i] : tinted(src[i], tint), out[i]);
}

// One row of an upright rectangle: `count` pixels from `out`, texels `src` stepped in 16.16.
template <SDL_BlendMode Blend, bool Textured, bool White>
void rectRow(uint32_t* out, int count, const uint32_t* src, int64_t u, int64_t du, int maxU,
             uint32_t colour, const Tint& tint) {
    if constexpr (!Textured) {
        if constexpr (Blend == SDL_BLENDMODE_NONE) {
            std::fill(out, out + count, colour);
        } else {
            for (int i = 0; i < count; ++i) out[i] = put<Blend>(colour, out[i]);
        }
        return;
    }
    const int64_t last = u + du * (count - 1);
    const int64_t end = (int64_t(maxU) + 1) << 16;
    if (std::min(u, last) < 0 || std::max(u, last) >= end) {
        // Reaching past the texture's side: every texel clamped.
        for (int i = 0; i < count; ++i, u += du) {
            const int x = std::clamp(static_cast<int>(u >> 16), 0, maxU);
            const uint32_t texel = White ? src[x] : tinted(src[x], tint);
            out[i] = put<Blend>(texel, out[i]);
        }
        return;
    }
    if (du == 65536) {
        const uint32_t* s = src + (u >> 16);
        if constexpr (Blend == SDL_BLENDMODE_NONE && White) {
            std::memcpy(out, s, static_cast<size_t>(count) * 4);
        } else if constexpr (Blend == SDL_BLENDMODE_BLEND) {
            overRun<White>(out, s, count, tint);
        } else {
            for (int i = 0; i < count; ++i)
                out[i] = put<Blend>(White ? s[i] : tinted(s[i], tint), out[i]);
        }
        return;
    }
    if constexpr (Blend == SDL_BLENDMODE_BLEND) {
        // Scaled: texels gathered a stretch at a time, then blended like a straight row.
        constexpr int kStretch = 64;
        uint32_t texels[kStretch];
        for (int i = 0; i < count; i += kStretch) {
            const int n = std::min(kStretch, count - i);
            for (int k = 0; k < n; ++k, u += du) texels[k] = src[u >> 16];
            overRun<White>(out + i, texels, n, tint);
        }
        return;
    }
    for (int i = 0; i < count; ++i, u += du) {
        const uint32_t texel = White ? src[u >> 16] : tinted(src[u >> 16], tint);
        out[i] = put<Blend>(texel, out[i]);
    }
}

using RectRowFunction = void (*)(uint32_t*, int, const uint32_t*, int64_t, int64_t, int, uint32_t,
                                 const Tint&);

// `pick` called with SDL's blend mode as a compile-time constant (anything but none and add
// blends normally).
template <typename Pick>
auto forBlend(SDL_BlendMode blend, Pick pick) {
    switch (blend) {
        case SDL_BLENDMODE_NONE:
            return pick(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_NONE>{});
        case SDL_BLENDMODE_ADD:
            return pick(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_ADD>{});
        default:
            return pick(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_BLEND>{});
    }
}

RectRowFunction rectRowFor(SDL_BlendMode blend, bool textured, bool white) {
    return forBlend(blend, [&](auto mode) -> RectRowFunction {
        constexpr SDL_BlendMode Blend = decltype(mode)::value;
        if (!textured) return rectRow<Blend, false, true>;
        return white ? rectRow<Blend, true, true> : rectRow<Blend, true, false>;
    });
}

// First pixel whose centre is at or right of `edge` (pixels), the rule that makes an upright
// rectangle on whole pixels cover exactly the pixels inside it.
int firstCentreFrom(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

// A texture coordinate in texels; one within rounding of a whole texel is that texel's edge.
double onTexelEdge(float coordinate, int size) {
    const double texels = double(coordinate) * size;
    const double whole = std::round(texels);
    return std::abs(texels - whole) < 1e-3 ? whole : texels;
}

// floor(n / d) and ceil(n / d) for d > 0.
inline int64_t floorDiv(int64_t n, int64_t d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

inline int64_t ceilDiv(int64_t n, int64_t d) {
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

struct Point {
    int64_t x, y;  // kSub per pixel
};

// A linear attribute over the triangle: value at pixel centre (x, y) is base + dx * x + dy * y.
struct Plane {
    float base = 0.f, dx = 0.f, dy = 0.f;
    float at(float x, float y) const { return base + dx * x + dy * y; }
};

Plane planeOf(const float x[3], const float y[3], const float f[3]) {
    const float det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    Plane p;
    p.dx = ((f[1] - f[0]) * (y[2] - y[0]) - (f[2] - f[0]) * (y[1] - y[0])) / det;
    p.dy = ((f[2] - f[0]) * (x[1] - x[0]) - (f[1] - f[0]) * (x[2] - x[0])) / det;
    p.base = f[0] - p.dx * x[0] - p.dy * y[0];
    return p;
}

// Texel index for a texture coordinate, clamped to the picture (the cast truncates, which is
// the floor once below-zero values are clamped away).
inline int texelOf(float coordinate, int size) {
    return static_cast<int>(
        std::clamp(coordinate * static_cast<float>(size), 0.f, static_cast<float>(size - 1)));
}

// One span of a general triangle.
template <SDL_BlendMode Blend, bool Textured, int Colours>  // Colours: 0 white, 1 one, 2 each
void triangleSpan(uint32_t* out, int count, const SDL_Surface* texture, float u, float du, float v,
                  float dv, const Plane* colour, float cx, float cy, const Tint& tint,
                  uint32_t solid) {
    const int w = Textured ? texture->w : 0, h = Textured ? texture->h : 0;
    if constexpr (Textured && Colours != 2 && Blend == SDL_BLENDMODE_BLEND) {
        // Texels gathered a stretch at a time, then blended like a row of a rectangle.
        constexpr int kStretch = 64;
        uint32_t texels[kStretch];
        for (int i = 0; i < count; i += kStretch) {
            const int n = std::min(kStretch, count - i);
            for (int k = 0; k < n; ++k, u += du, v += dv)
                texels[k] = rowOf(texture, texelOf(v, h))[texelOf(u, w)];
            overRun<Colours == 0>(out + i, texels, n, tint);
        }
        return;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        uint32_t s = solid;
        Tint t = tint;
        if constexpr (Colours == 2) {
            const float x = cx + static_cast<float>(i);
            t = {static_cast<uint32_t>(std::clamp(colour[0].at(x, cy), 0.f, 255.f) + 0.5f),
                 static_cast<uint32_t>(std::clamp(colour[1].at(x, cy), 0.f, 255.f) + 0.5f),
                 static_cast<uint32_t>(std::clamp(colour[2].at(x, cy), 0.f, 255.f) + 0.5f),
                 static_cast<uint32_t>(std::clamp(colour[3].at(x, cy), 0.f, 255.f) + 0.5f)};
            if constexpr (!Textured) s = t.a << 24 | t.r << 16 | t.g << 8 | t.b;
        }
        if constexpr (Textured) {
            s = rowOf(texture, texelOf(v, h))[texelOf(u, w)];
            if constexpr (Colours != 0) s = tinted(s, t);
        }
        out[i] = put<Blend>(s, out[i]);
    }
}

using SpanFunction = void (*)(uint32_t*, int, const SDL_Surface*, float, float, float, float,
                              const Plane*, float, float, const Tint&, uint32_t);

SpanFunction spanFor(SDL_BlendMode blend, bool textured, int colours) {
    return forBlend(blend, [&](auto mode) -> SpanFunction {
        constexpr SDL_BlendMode Blend = decltype(mode)::value;
        if (!textured)
            return colours == 2 ? triangleSpan<Blend, false, 2> : triangleSpan<Blend, false, 1>;
        if (colours == 0) return triangleSpan<Blend, true, 0>;
        return colours == 1 ? triangleSpan<Blend, true, 1> : triangleSpan<Blend, true, 2>;
    });
}

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool usable(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::fabs(v.position.x) < kFarthest && std::fabs(v.position.y) < kFarthest &&
           std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(SDL_Surface* target) {
    setTarget(target);
}

void SoftwareCanvas::setTarget(SDL_Surface* target) {
    m_target = target;
    setClip(m_clipped ? &m_clipRect : nullptr);
}

void SoftwareCanvas::setClip(const SDL_Rect* clip) {
    m_clipped = clip != nullptr;
    if (clip) m_clipRect = *clip;
    const int w = m_target ? m_target->w : 0, h = m_target ? m_target->h : 0;
    m_clip = {0, 0, w, h};
    if (clip) {
        m_clip.x0 = std::clamp(clip->x, 0, w);
        m_clip.y0 = std::clamp(clip->y, 0, h);
        m_clip.x1 = std::clamp(clip->x + std::max(clip->w, 0), m_clip.x0, w);
        m_clip.y1 = std::clamp(clip->y + std::max(clip->h, 0), m_clip.y0, h);
    }
}

void SoftwareCanvas::clear(SDL_Color color) {
    if (!m_target) return;
    const uint32_t value = packed(color);
    for (int y = m_clip.y0; y < m_clip.y1; ++y) {
        uint32_t* row = rowOf(m_target, y);
        std::fill(row + m_clip.x0, row + m_clip.x1, value);
    }
}

void SoftwareCanvas::drawTriangles(const SDL_Surface* texture, const SDL_Vertex* vertices,
                                   int vertexCount, const int* indices, int indexCount,
                                   SDL_BlendMode blend) {
    if (!m_target || m_clip.x0 >= m_clip.x1 || m_clip.y0 >= m_clip.y1) return;
    if (texture && (texture->w <= 0 || texture->h <= 0)) return;
    auto valid = [&](int i) { return i >= 0 && i < vertexCount && usable(vertices[i]); };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (i + 5 < indexCount &&
            drawUprightQuad(texture, vertices, vertexCount, indices + i, blend)) {
            i += 3;
            continue;
        }
        if (valid(indices[i]) && valid(indices[i + 1]) && valid(indices[i + 2]))
            drawTriangle(texture, vertices[indices[i]], vertices[indices[i + 1]],
                         vertices[indices[i + 2]], blend);
    }
}

bool SoftwareCanvas::drawUprightQuad(const SDL_Surface* texture, const SDL_Vertex* vertices,
                                     int vertexCount, const int* six, SDL_BlendMode blend) {
    for (int k = 0; k < 6; ++k) {
        if (six[k] < 0 || six[k] >= vertexCount) return false;
    }
    // The four corners, each once, two triangles sharing exactly two of them.
    int corners[4];
    int count = 0, uses[4] = {0, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        int found = -1;
        for (int c = 0; c < count; ++c) {
            if (corners[c] == six[k]) found = c;
        }
        if (found < 0) {
            if (count == 4) return false;
            corners[count] = six[k];
            found = count++;
        }
        ++uses[found];
    }
    if (count != 4) return false;
    int shared[2], sharedCount = 0;
    for (int c = 0; c < 4; ++c) {
        if (uses[c] == 2) {
            if (sharedCount == 2) return false;
            shared[sharedCount++] = corners[c];
        } else if (uses[c] != 1) {
            return false;
        }
    }
    if (sharedCount != 2) return false;
    // No repeated corner inside one triangle.
    if (six[0] == six[1] || six[1] == six[2] || six[0] == six[2] || six[3] == six[4] ||
        six[4] == six[5] || six[3] == six[5])
        return false;
    const SDL_Vertex& first = vertices[corners[0]];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (int c = 0; c < 4; ++c) {
        const SDL_Vertex& v = vertices[corners[c]];
        if (!usable(v) || !sameColour(v.color, first.color)) return false;
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (x0 == x1 || y0 == y1) return false;
    // Corners on the rectangle's corners, texture coordinates following the sides; the shared
    // pair must be a diagonal.
    float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
    int seen = 0;
    for (int c = 0; c < 4; ++c) {
        const SDL_Vertex& v = vertices[corners[c]];
        const bool right = v.position.x == x1, bottom = v.position.y == y1;
        if ((!right && v.position.x != x0) || (!bottom && v.position.y != y0)) return false;
        seen |= 1 << (int(right) + 2 * int(bottom));
        (right ? u1 : u0) = v.tex_coord.x;
        (bottom ? v1 : v0) = v.tex_coord.y;
    }
    if (seen != 0xf) return false;
    for (int c = 0; c < 4; ++c) {
        const SDL_Vertex& v = vertices[corners[c]];
        if (v.tex_coord.x != (v.position.x == x1 ? u1 : u0) ||
            v.tex_coord.y != (v.position.y == y1 ? v1 : v0))
            return false;
    }
    const SDL_Vertex& s0 = vertices[shared[0]];
    const SDL_Vertex& s1 = vertices[shared[1]];
    if (s0.position.x == s1.position.x || s0.position.y == s1.position.y) return false;

    const int px0 = std::max(firstCentreFrom(x0), m_clip.x0);
    const int px1 = std::min(firstCentreFrom(x1), m_clip.x1);
    const int py0 = std::max(firstCentreFrom(y0), m_clip.y0);
    const int py1 = std::min(firstCentreFrom(y1), m_clip.y1);
    if (px0 >= px1 || py0 >= py1) return true;

    const Tint tint{first.color.r, first.color.g, first.color.b, first.color.a};
    const bool textured = texture != nullptr;
    const RectRowFunction row = rectRowFor(blend, textured, tint.white());
    if (!textured) {
        const uint32_t colour = packed(first.color);
        if (blend == SDL_BLENDMODE_BLEND && first.color.a == 0) return true;
        for (int y = py0; y < py1; ++y)
            row(rowOf(m_target, y) + px0, px1 - px0, nullptr, 0, 0, 0, colour, tint);
        return true;
    }
    // Texel column in 16.16 at each pixel centre; rows picked at each row's centre. The
    // corners are texel edges as the texture's size rounds them, so which texel a centre on
    // an edge between two picks depends only on the frame's size and place on screen, not on
    // where it lies in its sheet.
    const double tu0 = onTexelEdge(u0, texture->w), tu1 = onTexelEdge(u1, texture->w);
    const double tv0 = onTexelEdge(v0, texture->h), tv1 = onTexelEdge(v1, texture->h);
    const double duPerPixel = (tu1 - tu0) / (double(x1) - x0);
    const double dvPerPixel = (tv1 - tv0) / (double(y1) - y0);
    const double uStart = tu0 + (px0 + 0.5 - x0) * duPerPixel;
    const int64_t u = static_cast<int64_t>(std::floor(uStart * 65536.0));
    const int64_t du = static_cast<int64_t>(std::llround(duPerPixel * 65536.0));
    const int maxU = texture->w - 1;
    for (int y = py0; y < py1; ++y) {
        const double texelRow = tv0 + (y + 0.5 - y0) * dvPerPixel;
        const int ty = std::clamp(static_cast<int>(std::floor(texelRow)), 0, texture->h - 1);
        row(rowOf(m_target, y) + px0, px1 - px0, rowOf(texture, ty), u, du, maxU, 0, tint);
    }
    return true;
}

void SoftwareCanvas::drawTriangle(const SDL_Surface* texture, const SDL_Vertex& a,
                                  const SDL_Vertex& b, const SDL_Vertex& c, SDL_BlendMode blend) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    Point p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = {static_cast<int64_t>(std::llround(v[i]->position.x * kSub)),
                static_cast<int64_t>(std::llround(v[i]->position.y * kSub))};
    }
    // Edge i runs from corner i to corner i + 1; inside is where every edge function is >= 0.
    int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
    }
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}),
                  maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}),
                  maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int bx0 = std::max<int64_t>(m_clip.x0, floorDiv(minX, kSub));
    const int bx1 = std::min<int64_t>(m_clip.x1, ceilDiv(maxX, kSub) + 1);
    const int by0 = std::max<int64_t>(m_clip.y0, floorDiv(minY, kSub));
    const int by1 = std::min<int64_t>(m_clip.y1, ceilDiv(maxY, kSub) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;

    // E(x, y) = ex * x + ey * y + e0 at the point (x, y) in sub-pixels; the pixel centre of
    // (px, py) is (px * kSub + kSub / 2, ...). An edge's own points belong to the triangle on one
    // side only: the one that walks it upwards, or rightwards when level.
    struct Edge {
        int64_t ex, ey, e0, bias;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const Point& s = p[i];
        const Point& e = p[(i + 1) % 3];
        const int64_t dx = e.x - s.x, dy = e.y - s.y;
        edges[i].ex = -dy;
        edges[i].ey = dx;
        edges[i].e0 = dy * s.x - dx * s.y;
        edges[i].bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
    }

    const bool textured = texture != nullptr;
    const bool oneColour = sameColour(a.color, b.color) && sameColour(a.color, c.color);
    const Tint tint{a.color.r, a.color.g, a.color.b, a.color.a};
    const int colours = !oneColour ? 2 : (textured && tint.white() ? 0 : 1);
    if (!textured && oneColour && blend == SDL_BLENDMODE_BLEND && a.color.a == 0) return;
    const SpanFunction span = spanFor(blend, textured, colours);

    float fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = v[i]->position.x;
        fy[i] = v[i]->position.y;
    }
    Plane u, w, colour[4];
    if (textured) {
        const float fu[3] = {v[0]->tex_coord.x, v[1]->tex_coord.x, v[2]->tex_coord.x};
        const float fv[3] = {v[0]->tex_coord.y, v[1]->tex_coord.y, v[2]->tex_coord.y};
        u = planeOf(fx, fy, fu);
        w = planeOf(fx, fy, fv);
    }
    if (colours == 2) {
        for (int k = 0; k < 4; ++k) {
            float f[3];
            for (int i = 0; i < 3; ++i) {
                const SDL_Color& cc = v[i]->color;
                f[i] = k == 0 ? cc.r : k == 1 ? cc.g : k == 2 ? cc.b : cc.a;
            }
            colour[k] = planeOf(fx, fy, f);
        }
    }
    const uint32_t solid = packed(a.color);

    for (int py = by0; py < by1; ++py) {
        const int64_t cy = int64_t(py) * kSub + kSub / 2;
        // Pixels px with ex * (px * kSub + kSub / 2) + ey * cy + e0 >= bias on every edge.
        int64_t lo = bx0, hi = bx1;  // [lo, hi)
        for (const Edge& e : edges) {
            const int64_t rest =
                e.ey * cy + e.e0 + e.ex * (kSub / 2) - e.bias;  // + ex*kSub*px >= 0
            const int64_t step = e.ex * kSub;
            if (step == 0) {
                if (rest < 0) hi = lo;
            } else if (step > 0) {
                lo = std::max(lo, ceilDiv(-rest, step));
            } else {
                hi = std::min(hi, floorDiv(rest, -step) + 1);
            }
        }
        if (lo >= hi) continue;
        const float cxf = static_cast<float>(lo) + 0.5f, cyf = static_cast<float>(py) + 0.5f;
        span(rowOf(m_target, py) + lo, static_cast<int>(hi - lo), texture, u.at(cxf, cyf), u.dx,
             w.at(cxf, cyf), w.dx, colour, cxf, cyf, tint, solid);
    }
}

}  // namespace tf

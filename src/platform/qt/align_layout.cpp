/*
 * Places children in three passes: top bands, bottom bands, then the client area between them. The
 * result starts as a copy of the children's own bounds and is overwritten by index, so sorting
 * never disturbs the caller's order. The first two passes move the edges top and bottom, which
 * must be final before the client rectangle is formed.
 */
#include "platform/qt/align_layout.hpp"

#include <algorithm>
#include <cstddef>

namespace vantrel::platform::qt {
namespace {

std::vector<std::size_t> IndexesWith(const std::vector<AlignedChild>& children, TAlign align) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].align == align)
            indexes.push_back(i);
    return indexes;
}

} // namespace

std::vector<Rect> AlignChildren(const Rect& area, const std::vector<AlignedChild>& children) {
    std::vector<Rect> placed;
    placed.reserve(children.size());
    for (const AlignedChild& child : children)
        placed.push_back(child.bounds);

    int top = area.top;
    int bottom = area.top + area.height;

    std::vector<std::size_t> tops = IndexesWith(children, TAlign::alTop);
    // Stable, so children with equal tops stack in the order given.
    std::stable_sort(tops.begin(), tops.end(), [&](std::size_t a, std::size_t b) {
        return children[a].bounds.top < children[b].bounds.top;
    });
    for (std::size_t i : tops) {
        placed[i] = {area.left, top, area.width, children[i].bounds.height};
        top += children[i].bounds.height;
    }

    std::vector<std::size_t> bottoms = IndexesWith(children, TAlign::alBottom);
    std::stable_sort(bottoms.begin(), bottoms.end(), [&](std::size_t a, std::size_t b) {
        const Rect& first = children[a].bounds;
        const Rect& second = children[b].bounds;
        return first.top + first.height > second.top + second.height;
    });
    // In an area from 0 to 100, bands of 20 and 10 start at 80 and 70.
    for (std::size_t i : bottoms) {
        bottom -= children[i].bounds.height;
        placed[i] = {area.left, bottom, area.width, children[i].bounds.height};
    }

    // Bands are not shortened when they overlap: with top at 40 and bottom at 30 the height
    // becomes 0, not -10.
    const Rect rest{area.left, top, area.width, std::max(0, bottom - top)};
    for (std::size_t i : IndexesWith(children, TAlign::alClient))
        placed[i] = rest;
    return placed;
}

} // namespace vantrel::platform::qt

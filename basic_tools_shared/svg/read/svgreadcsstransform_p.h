// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the `transform` property as CSS
// writes it, for the cascade's style declarations.
#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADCSSTRANSFORM_P_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADCSSTRANSFORM_P_H

#include <basic_tools_shared/svg/read/svgread.h>

#include <QStringView>
#include <QTransform>

#include <optional>

namespace COMSvgRead {
namespace Internal {

// A CSS `<transform-list>` or `none` (CSS Transforms 1, 7): the 2D functions
// matrix, translate, translateX/Y, scale, scaleX/Y, rotate, skew, skewX/Y, with
// comma-separated arguments, lengths with a unit (em against
// context.fontSize), angles in deg, rad, grad or turn, a bare number only for
// zero. Percentages, 3D functions and any other text give nullopt.
std::optional<QTransform> readCssTransform(QStringView text, const LengthContext& context);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADCSSTRANSFORM_P_H

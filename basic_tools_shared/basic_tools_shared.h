// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// Every public header of the library, in one include.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_BASIC_TOOLS_SHARED_H
#define BASIC_TOOLS_SHARED_BASIC_TOOLS_SHARED_H

#include <basic_tools_shared/common/comhelpers.h>
#include <basic_tools_shared/common/comprocessoutputflusher.h>
#include <basic_tools_shared/common/comsingleton.h>
#include <basic_tools_shared/common/comstring2stringlistmap.h>
#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/common/comstringlistmimedata.h>
#include <basic_tools_shared/guarded/zorguardedobject.h>
#include <basic_tools_shared/gui/guisvgiconloader.h>
#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>
#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>
#include <basic_tools_shared/svg/write/svgpaintdevice.h>
#include <basic_tools_shared/svg/write/svgwrite.h>
#include <basic_tools_shared/version.h>

#endif // BASIC_TOOLS_SHARED_BASIC_TOOLS_SHARED_H

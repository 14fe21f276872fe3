// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// GUISvgIconLoader: icons from SVG text through Qt's SVG icon-engine plug-in.
/// @ingroup gui
#ifndef BASIC_TOOLS_SHARED_GUI_GUISVGICONLOADER_H
#define BASIC_TOOLS_SHARED_GUI_GUISVGICONLOADER_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/common/comsingleton.h>

#include <QIcon>

#include <memory>

class QPluginLoader;

class GUISvgIconLoader;

/// The one instance must live in the library, not in each host binary.
extern template class BASIC_TOOLS_SHARED_EXPORT COMSingleton<GUISvgIconLoader>;

/// Turns SVG document text held in memory into icons through Qt's SVG
/// icon-engine plug-in, which the host names once. Used from one thread.
/// @snippet gui.cpp GUISvgIconLoader
/// @ingroup gui
class BASIC_TOOLS_SHARED_EXPORT GUISvgIconLoader : public COMSingleton<GUISvgIconLoader>
{
public:
    /**@{*/
    /// loadSvgIconEnginePlugin loads the plug-in file unless one is loaded
    /// already: the first file that loads stays for the life of the process, a
    /// file that fails to load changes nothing, and nothing is reported.
    /// iconFromString gives an icon whose engine has read the text as UTF-8
    /// bytes; it is null while no plug-in is loaded or the loaded file is not an
    /// icon-engine plug-in. Text the engine cannot read still gives a non-null
    /// icon. A text whose XML declaration names another encoding (such as
    /// ISO-8859-1) is misread outside ASCII.
    /// The text is often from outside, so the engine never opens a file for
    /// it: an "href" attribute (in any namespace, DTD defaults included) is
    /// followed only when it holds a "data:" URI, or "#id" within the document
    /// on an element other than `<image>`. Before the engine sees the text, an
    /// `<image>` with any other reference (a path, absolute or relative, a file:
    /// or other URL) is dropped whole and such a reference on another element
    /// is dropped; the text is then written again by QXmlStreamWriter (with
    /// its own XML declaration, without the DTD), or given as an empty text
    /// when it is not well-formed XML; any other text is given as it is. A
    /// host that wants files drawn reads them itself and hands them over as
    /// data: URIs. A text whose entities or attribute defaults would grow it
    /// past 16 times its length plus 2^20 UTF-16 code units (at most 2^26),
    /// whose DTD's attribute definitions times its start tags pass that same
    /// number (Qt's readers try every definition on every element), or with
    /// an element of more than 1024 attributes, reaches the engine as an empty
    /// text (the icon draws nothing). The class's description shows both in
    /// use.
    void loadSvgIconEnginePlugin(const QString& fileName);
    QIcon iconFromString(const QString& svgText);
    /**@}*/

private:
    friend class COMSingleton<GUISvgIconLoader>;

    GUISvgIconLoader();
    ~GUISvgIconLoader() override;

    std::unique_ptr<QPluginLoader> const m_pluginLoader;
};

#endif // BASIC_TOOLS_SHARED_GUI_GUISVGICONLOADER_H

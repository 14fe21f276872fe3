// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "guisvgiconloader.h"

#include <basic_tools_shared/svg/xmlbounds_p.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QPluginLoader>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <new>

// The accessors and their static instance, once, here (see the header).
template class COMSingleton<GUISvgIconLoader>;

namespace {

bool IsImage(QStringView element)
{
    return element == QLatin1String("image") || element.endsWith(QLatin1String(":image"));
}

// Qt's SVG engine loads the file an <image> names (relative to the working
// folder for a document held in memory) and inlines only "data" references,
// which it recognises after QString::trimmed. Other elements are only linked
// within the document ("#id").
bool IsFollowedReference(QStringView element, QStringView value)
{
    const QString trimmed = value.toString().trimmed();
    if (trimmed.startsWith(QLatin1String("data:")))
        return true;
    return trimmed.startsWith(QLatin1Char('#')) && !IsImage(element);
}

bool IsReference(QStringView attributeName)
{
    return attributeName == QLatin1String("href") || attributeName.endsWith(QLatin1String(":href"));
}

// The text without the references the engine must not follow, written again
// by QXmlStreamWriter when there was one to drop: an image element goes
// whole, another element loses the attribute, and the DTD goes (its attribute
// defaults are written out). Otherwise the text as it is. Text that is no
// well-formed XML and held such a reference gives an empty text.
QString WithoutFileReferences(const QString& svgText)
{
    QXmlStreamReader reader(svgText);
    reader.setNamespaceProcessing(false);
    QString rewritten;
    QXmlStreamWriter writer(&rewritten);
    bool dropped = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString element = reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            QXmlStreamAttributes kept;
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (IsReference(attribute.qualifiedName()) &&
                    !IsFollowedReference(element, attribute.value()))
                    dropped = true;
                else
                    kept.append(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            if (kept.size() != attributes.size() && IsImage(element)) {
                reader.skipCurrentElement();
                break;
            }
            writer.writeStartElement(element);
            writer.writeAttributes(kept);
            break;
        }
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            break;
        default:
            writer.writeCurrentToken(reader);
            break;
        }
    }
    if (!dropped)
        return svgText;
    return reader.hasError() ? QString(QLatin1String("")) : rewritten;
}

} // namespace

GUISvgIconLoader::GUISvgIconLoader() : m_pluginLoader(new QPluginLoader) {}

GUISvgIconLoader::~GUISvgIconLoader() = default;

void GUISvgIconLoader::loadSvgIconEnginePlugin(const QString& fileName)
{
    if (m_pluginLoader->isLoaded())
        return;
    m_pluginLoader->setFileName(fileName);
    m_pluginLoader->load();
}

QIcon GUISvgIconLoader::iconFromString(const QString& svgText)
{
    if (!m_pluginLoader->isLoaded())
        return QIcon();
    auto* plugin = qobject_cast<QIconEnginePlugin*>(m_pluginLoader->instance());
    if (!plugin)
        return QIcon();
    QIconEngine* engine = plugin->create(QString());
    if (!engine)
        return QIcon();

    // The engine's own serialisation: a file-name table {1: ""}, the
    // compression flag, and a buffer table {1: the document}; key 1 is the
    // normal mode in the off state.
    QByteArray stream;
    try {
        // What the engine would expand past the bound, it is not given at all.
        const QString text = COMSvgQt::Internal::XmlWithinBounds(svgText)
                                 ? WithoutFileReferences(svgText)
                                 : QString(QLatin1String(""));
        QDataStream out(&stream, QIODevice::WriteOnly);
        out << quint32(1) << qint32(1) << QString(QLatin1String("")) << qint32(0);
        out << quint32(1) << qint32(1) << text.toUtf8();
    } catch (const std::bad_alloc&) {
        delete engine;
        return QIcon();
    }
    QDataStream in(stream);
    engine->read(in);
    return QIcon(engine);
}

#include "guisvgiconloader.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QPluginLoader>
#include <QString>

// The accessors and their static instance, once, here (see the header).
template class COMSingleton<GUISvgIconLoader>;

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
    {
        QDataStream out(&stream, QIODevice::WriteOnly);
        out << quint32(1) << qint32(1) << QString(QLatin1String("")) << qint32(0);
        out << quint32(1) << qint32(1) << svgText.toUtf8();
    }
    QDataStream in(stream);
    engine->read(in);
    return QIcon(engine);
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "recordingiconengine.h"

#include <QIODevice>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QPainter>

namespace {

// Records how an icon-engine plug-in is used, for a test to look at. The factory counts the
// engines it creates and each engine logs its reads, all in this one object. An exported function
// hands out its address, so a test sees later changes through the same pointer.
RecordingIconEngineLog recorded;

class RecordingIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->fillRect(rect, Qt::blue);
    }

    QIconEngine* clone() const override { return new RecordingIconEngine(*this); }

    QString key() const override { return QStringLiteral("recording"); }

    bool read(QDataStream& in) override
    {
        ++recorded.reads;
        // Reads from the device's current position to its end, leaving nothing for a later reader.
        recorded.bytes = in.device()->readAll();
        recorded.version = in.version();
        recorded.byteOrder = in.byteOrder();
        return true;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT RecordingIconEngineLog* recordingIconEngineLog()
{
    return &recorded;
}

class RecordingIconEnginePlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "recordingiconengineplugin.json")

public:
    QIconEngine* create(const QString& fileName) override
    {
        ++recorded.enginesCreated;
        // A name that is empty but not null is counted as well.
        if (!fileName.isNull())
            ++recorded.createdWithOtherThanNullName;
        return new RecordingIconEngine;
    }
};

#include "recordingiconengineplugin.moc"

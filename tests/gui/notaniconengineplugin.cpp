// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <QObject>

// A valid plug-in whose root object is not an icon-engine plug-in.
class NotAnIconEnginePlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "basic_tools_shared.tests.NotAnIconEngine" FILE
                          "notaniconengineplugin.json")
};

#include "notaniconengineplugin.moc"

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The whole document: bytes to the library's resolved tree under small limits, then the tree
// painted into a small image. A document that loads has a root and a size;
// one that does not has an error and no tree; neither crashes, hangs nor
// throws.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>

#include <QImage>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    static const COMSvgRead::DocumentOptions options = Fuzz::SmallDocumentOptions();
    const COMSvgRead::Document document = COMSvgRead::Document::fromData(bytes, QUrl(), options);
    const QString shown = QString::fromUtf8(bytes.left(200));
    if (document.status() != COMSvgRead::Document::Status::Ok) {
        if (document.errorString().isEmpty() || !document.root().isNull())
            Fuzz::Fail("a refused document has a message and no tree", shown);
        return 0;
    }
    if (document.root().isNull() || !(document.size().width() > 0))
        Fuzz::Fail("a loaded document has a root and a size", shown);
    document.dump();
    if (COMSvgRead::renderDocument(document, QSize(16, 16)).size() != QSize(16, 16))
        Fuzz::Fail("a loaded document paints into the image asked for", shown);
    return 0;
}

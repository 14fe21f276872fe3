// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The document writer: bytes loaded under small limits into the resolved
// tree, the tree written back as SVG, plain and (for a small document, whose
// images cost little to paint) for QtSvg, and each text written read back.
// A refusal writes nothing and says why; what is written always loads.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/write/svgwritedocument.h>

using COMSvgRead::Document;
using COMSvgRead::DocumentOptions;
using COMSvgWrite::DocumentWriteOptions;
using COMSvgWrite::DocumentWriteResult;

namespace {

void writeAndReadBack(const Document& document, const DocumentWriteOptions& options,
                      const QString& shown)
{
    DocumentWriteResult result;
    const QByteArray written = COMSvgWrite::writeDocument(document, options, &result);
    if (!result.isOk()) {
        if (!written.isEmpty() || result.errorString().isEmpty())
            Fuzz::Fail("a refused document writes nothing and says why", shown);
        return;
    }
    if (written.isEmpty())
        Fuzz::Fail("a written document has text", shown);
    const Document back = Document::fromData(written);
    if (back.status() != Document::Status::Ok)
        Fuzz::Fail("what is written loads", back.errorString() + QLatin1String("\nwritten: ") +
                                                QString::fromUtf8(written.left(2000)) +
                                                QLatin1String("\ninput: ") + shown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    static const DocumentOptions options = Fuzz::SmallDocumentOptions();
    const Document document = Document::fromData(bytes, QUrl(), options);
    if (document.status() != Document::Status::Ok)
        return 0;
    const QString shown = QString::fromUtf8(bytes.left(300));
    writeAndReadBack(document, DocumentWriteOptions(), shown);
    if (document.size().width() <= 256 && document.size().height() <= 256) {
        DocumentWriteOptions qt;
        qt.setProfile(DocumentWriteOptions::Profile::QtSvg);
        writeAndReadBack(document, qt, shown);
    }
    return 0;
}

/*
 * Builds small slide XML parts for import tests. Sekil wraps paragraph markup in one shape, which
 * carries a placeholder mark when a type is given. SlaytXml puts shape markup inside a complete
 * slide root with the a, r and p namespaces and an empty group header.
 */
#pragma once

#include <QByteArray>
#include <QString>

// Slide parts written the way presentation programs write them.
inline QByteArray SlaytXml(const QString& sekiller, const QByteArray& onsoz = {})
{
    // The XML declaration line always ends with CRLF, and onsoz goes between it and the root
    // element, so a test can insert extra prolog text there.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\r\n" + onsoz +
           R"(<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
           R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld><p:spTree>)"
           R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)" +
           sekiller.toUtf8() + "</p:spTree></p:cSld></p:sld>";
}

// One shape; tur is the placeholder type, empty for a plain text box.
inline QString Sekil(const QString& tur, const QString& paragraflar)
{
    // An empty tur adds no p:ph element, so the shape reads as a plain text box; any other value
    // is inserted into the type attribute exactly as given.
    const QString ph = tur.isEmpty() ? QString() : QStringLiteral("<p:ph type=\"%1\"/>").arg(tur);
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Shape\"/><p:cNvSpPr/><p:nvPr>") + ph +
           QStringLiteral("</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>") + paragraflar +
           QStringLiteral("</p:txBody></p:sp>");
}

#include "platform/report/BandRenderer.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/LineObject.h"
#include "platform/report/PictureObject.h"
#include "platform/report/ReportScope.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/TextObject.h"

#include <QFile>

#include <algorithm>

namespace velmora::report {

namespace {

Qt::Alignment alignmentOf(const TextObject& text)
{
    Qt::Alignment a;
    switch (text.hAlign()) {
    case TextObject::HAlign::Left: a = Qt::AlignLeft; break;
    case TextObject::HAlign::Right: a = Qt::AlignRight; break;
    case TextObject::HAlign::Center: a = Qt::AlignHCenter; break;
    case TextObject::HAlign::Justify: a = Qt::AlignJustify; break;
    }
    switch (text.vAlign()) {
    case TextObject::VAlign::Top: a |= Qt::AlignTop; break;
    case TextObject::VAlign::Bottom: a |= Qt::AlignBottom; break;
    case TextObject::VAlign::Center: a |= Qt::AlignVCenter; break;
    }
    return a;
}

DisplayFormat displayFormatOf(const TextObject& text)
{
    DisplayFormat f;
    f.kind = static_cast<DisplayFormat::Kind>(text.formatKind());
    f.format = text.formatString();
    f.decimalSeparator = text.decimalSeparator();
    f.thousandSeparator = text.thousandSeparator();
    f.hideZeros = text.hideZeros();
    return f;
}

} // namespace

void BandRenderer::renderText(const ReportNode& node, PreparedItem* item, bool* grows)
{
    const auto& text = static_cast<const TextObject&>(node);
    item->kind = PreparedItem::Kind::Text;
    item->font = text.font();
    item->fillColor = text.fillColor();
    item->frame = text.frame();
    item->alignment = alignmentOf(text);
    item->wordWrap = text.wordWrap();
    item->fixedPitch = text.isDotMatrix();

    const CompiledText* compiled = m_scope.compiled(node);
    if (compiled) {
        const DisplayFormat format = displayFormatOf(text);
        QString out;
        for (const CompiledText::Segment& segment : compiled->segments) {
            if (!segment.expression) {
                out += segment.literal;
                continue;
            }
            const QVariant value = m_scope.evaluate(*segment.expression, node, segment.source);
            QString shown;
            if (format.kind == DisplayFormat::Kind::Text && !format.hideZeros
                && m_scope.fieldDisplayText(*segment.expression, &shown))
                out += shown;
            else
                out += format.apply(value);
        }
        item->text = out;
        if (compiled->highlight
            && ExpressionEvaluator::isTrue(m_scope.evaluate(*compiled->highlight, node, text.highlightCondition()))) {
            item->font = text.highlightFont();
            if (text.highlightColor().isValid())
                item->fillColor = text.highlightColor();
        }
    }
    item->text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.stretch() != TextObject::Stretch::None) {
        *grows = true;
        const double needed = m_measurer.textHeight(item->text, item->font, item->rect.width(), item->wordWrap);
        if (text.stretch() == TextObject::Stretch::ActualHeight || needed > item->rect.height())
            item->rect.setHeight(std::max(item->rect.height(), needed));
    }
}

bool BandRenderer::renderObject(const ReportNode& node, PreparedItem* item, bool* grows)
{
    if (!node.isVisible())
        return false;
    item->objectName = node.name();
    item->rect = node.rect();
    switch (node.kind()) {
    case NodeKind::Text:
    case NodeKind::DotMatrixText:
        renderText(node, item, grows);
        return true;
    case NodeKind::Line:
        item->kind = PreparedItem::Kind::Line;
        item->frame = static_cast<const LineObject&>(node).frame();
        return true;
    case NodeKind::Shape: {
        const auto& shape = static_cast<const ShapeObject&>(node);
        item->kind = PreparedItem::Kind::Rectangle;
        item->shape = shape.shape();
        item->fillColor = shape.fillColor();
        item->frame = shape.frame();
        return true;
    }
    case NodeKind::Picture: {
        const auto& picture = static_cast<const PictureObject&>(node);
        item->kind = PreparedItem::Kind::Picture;
        QByteArray data = picture.imageData();
        if (data.isEmpty() && !picture.fileLink().isEmpty()) {
            QFile file(picture.fileLink());
            if (file.open(QIODevice::ReadOnly))
                data = file.readAll();
        }
        item->image = QImage::fromData(data);
        item->keepAspectRatio = picture.keepAspectRatio();
        if (picture.autoSize() && !item->image.isNull())
            item->rect.setSize(item->image.size());
        return true;
    }
    default: return false;
    }
}

RenderedBand BandRenderer::render(const ReportNode& band, double height, bool stretches)
{
    RenderedBand out;
    out.height = height;
    std::vector<bool> toBottom;
    for (const auto& child : band.children()) {
        PreparedItem item;
        bool grows = false;
        if (!renderObject(*child, &item, &grows))
            continue;
        if (stretches && grows)
            out.height = std::max(out.height, item.rect.bottom());
        out.items.push_back(std::move(item));
        const auto* text = dynamic_cast<const TextObject*>(child.get());
        toBottom.push_back(text && text->stretch() == TextObject::Stretch::MaxHeight);
    }
    // Objects that grow to the band's bottom follow the band's final height.
    for (size_t i = 0; i < out.items.size(); ++i) {
        if (toBottom[i])
            out.items[i].rect.setBottom(out.height);
    }
    return out;
}

std::vector<PreparedItem> BandRenderer::renderObjects(const std::vector<ReportNode*>& objects)
{
    std::vector<PreparedItem> out;
    for (const ReportNode* node : objects) {
        PreparedItem item;
        bool grows = false;
        if (renderObject(*node, &item, &grows))
            out.push_back(std::move(item));
    }
    return out;
}

} // namespace velmora::report

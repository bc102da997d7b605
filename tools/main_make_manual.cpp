// Builds the manual "Manual.pdf" from the help pages: a title, a list of contents with page numbers, then the
// pages in the order of topics.txt, each starting on a new page, with the page number in the footer. The text
// stays selectable; formulas keep the help pages' own typesetting (help.css).
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <cstdio>

namespace {
struct TPage {
    QString title;
    QString body;
};

QString ReadText(const QString& path, bool& ok)
{
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? QString::fromUtf8(f.readAll()) : QString();
}

// The pages named by topics.txt ("<topic> <file>" per line), each file once, in the order of the list.
bool ReadPages(const QString& folder, QList<TPage>& pages)
{
    bool ok = false;
    const QString topics = ReadText(folder + "/topics.txt", ok);
    if (!ok) {
        std::fprintf(stderr, "cannot read %s/topics.txt\n", qPrintable(folder));
        return false;
    }
    const QRegularExpression bodyRx("<body>(.*)</body>", QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression titleRx("<h1>(.*?)</h1>", QRegularExpression::DotMatchesEverythingOption);
    QStringList seen;
    for (const QString& line : topics.split('\n')) {
        const QStringList parts = line.simplified().split(' ');
        if (parts.size() != 2 || seen.contains(parts[1]))
            continue;
        seen << parts[1];
        const QString html = ReadText(folder + "/" + parts[1], ok);
        if (!ok) {
            std::fprintf(stderr, "cannot read %s/%s\n", qPrintable(folder), qPrintable(parts[1]));
            return false;
        }
        const auto body = bodyRx.match(html);
        const auto title = titleRx.match(html);
        pages.append({title.hasMatch() ? title.captured(1) : parts[1], body.hasMatch() ? body.captured(1) : QString()});
    }
    return true;
}

QString ManualHtml(const QString& css, const QList<TPage>& pages, const QList<int>& pageNumbers)
{
    QString html = "<html><head><style>" + css +
                   " h1 { page-break-before: always; }"
                   " table.contents td { border: none; padding: 3px 6px; }"
                   "</style></head><body>"
                   "<p style=\"font-size:30pt; color:#1f4e79; margin-top:120px\"><b>Corvana</b></p>"
                   "<p style=\"font-size:15pt\">Design of soft-ferrite magnetic components</p>"
                   "<p style=\"font-size:13pt\">Manual</p>"
                   "<h1>Contents</h1><table class=\"contents\" width=\"100%\">";
    for (int i = 0; i < pages.size(); ++i) {
        // Page numbers of the first pass are two-digit placeholders: the second pass lays out the same lines.
        const QString number = pageNumbers.isEmpty() ? QStringLiteral("00") : QString::number(pageNumbers[i]);
        html += "<tr><td>" + pages[i].title + "</td><td align=\"right\">" + number + "</td></tr>";
    }
    html += "</table>";
    for (const TPage& page : pages)
        html += page.body;
    return html + "</body></html>";
}

// Page (from 1) of every first-level heading after the contents' own heading.
QList<int> HeadingPages(QTextDocument& doc)
{
    QList<int> pages;
    const double pageHeight = doc.pageSize().height();
    bool contentsHeading = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        if (contentsHeading) {
            contentsHeading = false;
            continue;
        }
        const double top = doc.documentLayout()->blockBoundingRect(block).top();
        pages << int(top / pageHeight) + 1;
    }
    return pages;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-manual <help folder> <out.pdf>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QList<TPage> pages;
    if (!ReadPages(folder, pages))
        return 1;
    bool ok = false;
    const QString css = ReadText(folder + "/help.css", ok);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(96);
    pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    pdf.setTitle("Corvana manual");
    pdf.setCreator("Corvana make-manual");

    const double footer = 28; // pixels at 96 dpi below the text for the page number
    const QSizeF pageSize(pdf.width(), pdf.height() - footer);
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(pageSize);
    doc.setHtml(ManualHtml(css, pages, {}));
    const QList<int> numbers = HeadingPages(doc);
    if (numbers.size() != pages.size()) {
        std::fprintf(stderr, "%d pages but %d first-level headings\n", int(pages.size()), int(numbers.size()));
        return 1;
    }
    doc.setHtml(ManualHtml(css, pages, numbers));
    if (HeadingPages(doc) != numbers) {
        std::fprintf(stderr, "the contents moved the pages\n");
        return 1;
    }

    QPainter painter(&pdf);
    const int count = doc.pageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            pdf.newPage();
        painter.save();
        painter.translate(0, -i * pageSize.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * pageSize.height()), pageSize));
        painter.restore();
        if (i > 0) { // the title page has no number
            QFont font("DejaVu Sans");
            font.setPointSizeF(8.5);
            painter.setFont(font);
            painter.setPen(QColor(0x55, 0x55, 0x55));
            const QRectF band(0, pageSize.height(), pageSize.width(), footer);
            painter.drawText(band, Qt::AlignLeft | Qt::AlignBottom, "Corvana manual");
            painter.drawText(band, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
        }
    }
    return painter.end() ? 0 : 1;
}

// Builds the manual "Manual.pdf" from the help pages: the pages in the order of topics.txt, one after another,
// each starting on a new page, as a PDF with selectable text.
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-manual <help folder> <out.pdf>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFile topics(folder + "/topics.txt");
    if (!topics.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(topics.fileName()));
        return 1;
    }
    QFile css(folder + "/help.css");
    css.open(QIODevice::ReadOnly);
    QString html = "<html><head><style>" + QString::fromUtf8(css.readAll())
                   + " h1 { page-break-before: always; }</style></head><body>"
                   + "<p style=\"font-size:28pt; color:#1f4e79\"><b>Corvana</b></p>"
                   + "<p style=\"font-size:14pt\">Design of soft-ferrite magnetic components - Manual</p>";
    const QRegularExpression bodyRx("<body>(.*)</body>", QRegularExpression::DotMatchesEverythingOption);
    for (const QByteArray& line : topics.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != 2)
            continue;
        QFile page(folder + "/" + QString::fromUtf8(parts[1]));
        if (!page.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(page.fileName()));
            return 1;
        }
        const auto match = bodyRx.match(QString::fromUtf8(page.readAll()));
        html += match.hasMatch() ? match.captured(1) : QString();
    }
    html += "</body></html>";

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(96);
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setTitle("Corvana manual");
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&pdf);
    return 0;
}

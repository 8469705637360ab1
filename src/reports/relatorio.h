#pragma once
// The report renderer: runs a layout file of the program folder (our JSON format, described in
// docs/ARCHITECTURE.md under "Reports") over data rows, to a preview window, the printer, a PDF
// file or a spreadsheet.
//
//     Relatorio::abre("venda.rpt")
//         .dados(arq::cavoro12(), "cada", "doc = ?", {numero})
//         .preview();
//
// Nothing here throws: a missing or broken layout, unreadable data or a failed output is shown
// as a Portuguese message through dialogs() and the output returns false.
#include "common/db.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace cavoro {

class Relatorio {
public:
    // Reads the layout file of the program folder (the name without regard to case).
    static Relatorio abre(const QString& arquivo);
    // A layout given as text (tools and tests); `nome` names it in messages.
    static Relatorio deTexto(const QByteArray& layout, const QString& nome);

    Relatorio(Relatorio&&) noexcept;
    Relatorio& operator=(Relatorio&&) noexcept;
    ~Relatorio();

    // Data: every row of a table of a data file, or those where `condicao` holds ("doc = ?",
    // with its values bound); the rows in the file's order unless the layout sorts them.
    Relatorio& dados(const FileLayout& arquivo, const QString& tabela, const QString& condicao = {},
                     const Params& valores = {});
    // Data: rows given directly.
    Relatorio& dados(std::vector<Row> linhas);
    // A named value that elements read like a column when the rows have no column of that name
    // (a value that is not in the data file, such as the QR-code text of a signed document).
    Relatorio& parametro(const QString& nome, const QVariant& valor);

    // "" when the layout and the data are ready, else the message the outputs show.
    QString erro() const;

    // Shows the report in a preview window (modal, through dialogs()), on the reports' printer;
    // its "Salvar PDF" writes the report into a PDF file the user chooses.
    bool preview(QWidget* pai = nullptr);
    // Prints on the default printer, or on the named one.
    bool imprime(const QString& impressora = {});
    // Writes a PDF file.
    bool pdf(const QString& caminho);
    // Writes the data rows as a spreadsheet (.xlsx) with column titles.
    bool xlsx(const QString& caminho);

    // Paints the report on any paged device (a printer of a preview); returns the page count.
    // The page size is set on the device first (the roll takes the content's length).
    int pinta(QPagedPaintDevice* device);

private:
    Relatorio();
    bool pronto();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The file a report is written to (a PDF from the preview, a form's spreadsheet): the save dialog,
// or what a test installed. Answers nullopt when the user cancelled. The name gets the filter's
// extension when it has none.
using EscolheArquivoSaida =
    std::function<std::optional<QString>(const QString& titulo, const QString& filtro, const QString& sugerido)>;
EscolheArquivoSaida& escolheArquivoSaida();
// Asks for the file through escolheArquivoSaida() and adds `extensao` (".pdf") when missing.
std::optional<QString> arquivoSaida(const QString& titulo, const QString& filtro, const QString& sugerido,
                                    const QString& extensao);

// The printer the report previews print on, as chosen in the printer dialog; "" for the default.
QString& impressoraDosRelatorios();
// The printer dialog (choose and set up the reports' printer); errors are ignored.
void configuraImpressora(QWidget* pai = nullptr);

}  // namespace cavoro

#pragma once
// The report layout: what a `.rpt` file of the program folder declares (docs/ARCHITECTURE.md,
// "Reports"). A layout is JSON; lengths are millimetres, fonts are points.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::rel {

struct Fonte {
    QString familia = QStringLiteral("DejaVu Sans");
    double tamanho = 9;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
};

enum class Tipo { Texto, Campo, Soma, Contagem, Linha, Caixa, Imagem, QrCode };
enum class Alinha { Esquerda, Centro, Direita };

struct Elemento {
    Tipo tipo = Tipo::Texto;
    double x = 0, y = 0, largura = 0, altura = 0;  // linha: x,y to x2,y2
    double x2 = 0, y2 = 0;
    QString texto;     // texto: literal with {pagina} and {paginas}; qrcode: literal text
    QString coluna;    // campo, soma, qrcode: the column of the data rows
    QString formato;   // "###,##0.00", "0", "dd/mm/yyyy"
    QString arquivo;   // imagem: a file of the program folder
    QString se;        // printed only when this column of the current row is filled
    QString distinto;  // soma: each value counted once per distinct value of this column
    QString menos;     // soma: the sum of this column subtracted (a balance)
    Alinha alinha = Alinha::Esquerda;
    Fonte fonte;
    bool cresce = false;  // wraps and grows downwards, making its band taller
    double espessura = 0.2;
    std::optional<QColor> preenchimento;
};

struct Banda {
    bool existe = false;
    double altura = 0;
    std::vector<Elemento> elementos;
};

struct Grupo {
    QString coluna;
    enum class Ordem { Crescente, Decrescente, Original } ordem = Ordem::Crescente;
    Banda cabecalho, rodape;
};

struct ColunaPlanilha {
    QString coluna, titulo, formato;
};

struct Layout {
    QString nome;                                // file name, for messages
    double largura = 210, altura = 297;          // paper, mm
    bool bobina = false;                         // roll paper: height follows the content
    double margemEsq = 10, margemTopo = 10, margemDir = 10, margemBase = 10;
    Fonte fonte;
    QStringList ordem;                           // sort columns after the groups ("-col" descending)
    std::vector<Grupo> grupos;                   // outermost first
    Banda cabecalhoRelatorio, cabecalhoPagina, detalhe, rodapePagina, rodapeRelatorio;
    std::vector<ColunaPlanilha> planilha;        // spreadsheet columns; empty: every column

    // Every column the layout reads (to check them against the data).
    QStringList colunasUsadas() const;
};

// Parses a layout; throws std::runtime_error with a Portuguese reason.
Layout leLayout(const QByteArray& json, const QString& nome);

// True when the format is a date format ("dd/mm/yyyy").
bool formatoData(const QString& formato);

}  // namespace cavoro::rel

#pragma once
// The program's one look: its colours, its fonts, the style-sheet texts that repeat, the captions
// above the boxes and the title band. A screen takes them from here; it writes no font, colour or
// band of its own where one of these is the look it wants.
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace cavoro {

class Form;

// --- colours

// Light yellow of the focused field (&HC0FFFF) and the stripe colour of list grids (&HFFFF00).
inline const QColor kCorFoco = QColor(255, 255, 192);
inline const QColor kCorZebra = QColor(0, 255, 255);
// The dark blue of the title bands (registers, settings, the sale's windows and buttons).
inline const QColor kCorFaixa = QColor(0x1f, 0x3a, 0x68);
// The blue of the menus' and the e-mail form's bars, and the one of the main window's top.
inline const QColor kCorFaixaMenu = QColor(0x1f, 0x3b, 0x63);
inline const QColor kCorTopo = QColor(0x0b, 0x2a, 0x5b);
// The green of the "confirm" pictures (new client, pay, finish).
inline const QColor kCorVerde = QColor(0x2e, 0x8b, 0x57);
// Grey texts: the captions and boxes of the registers, the captions of the sale's screens, the
// dark grey of list texts.
inline const QColor kCorLegenda = QColor(0x80, 0x80, 0x80);
inline const QColor kCorLegendaVenda = QColor(0x70, 0x70, 0x70);
inline const QColor kCinzaEscuro = QColor(0x40, 0x40, 0x40);

// --- fonts

QFont fonte(const QString& familia, qreal pontos, bool negrito = false);
QFont verdana(qreal pontos, bool negrito = false);
QFont arial(qreal pontos, bool negrito = false);
QFont msSansSerif(qreal pontos, bool negrito = false);
// The register boxes (Verdana 15.75), their captions (Arial 11.25 bold), the list grids (MS Sans
// Serif 9.75 bold), the title band (Verdana 15.75 bold).
QFont fonteCaixaCadastro();
QFont fonteLegendaCadastro();
QFont fonteGrade();
QFont fonteFaixa();

// --- style-sheet texts

// "color: #707070".
QString corTexto(const QColor& cor);
// A coloured picture button with a white bold caption and round corners.
QString estiloBotao(const QColor& fundo, qreal pontos);

// --- captions and padded column titles

// A caption in `fonte` and `cor`.
QLabel* legenda(const QString& texto, QWidget* pai, const QFont& fonte, const QColor& cor);
// The grey caption above a register box (Arial 11.25 bold, #808080).
QLabel* legendaCadastro(const QString& texto, QWidget* pai);
// The grey caption of the sale's screens (Arial 11 bold, #707070).
QLabel* legendaVenda(const QString& texto, QWidget* pai);
// A column title widened with spaces, as the grids size their columns by their titles: `antes`
// spaces, the text, then spaces up to `largura` characters after those.
QString pad(const QString& texto, int largura, int antes = 0);

// --- the title band

// The dark title band of the register, settings and finance forms: the title, the company name,
// an optional hint and the close mark on one band `Image1`; a click anywhere on it unloads the
// form. The forms' bands differ only in these values.
struct EstiloFaixa {
    QColor fundo = kCorFaixa;     // background colour
    QFont fonte = fonteFaixa();   // of the title and the name
    int altura = 0;               // fixed height; 0: as tall as its text
    int espaco = 40;              // between the title and the name
    QString dica;                 // the hint before the close mark ("Esc - volta"), or none
    QString fecha = QStringLiteral("x");  // the close mark
};
struct Faixa {
    QLabel* Image1;
    QLabel* nome;
};
Faixa montaFaixa(Form* form, const QString& titulo, const EstiloFaixa& estilo = {});
// A press of the mouse on `faixa` unloads `form` (every title band closes its form so).
void fechaAoClicar(Form* form, QWidget* faixa);

}  // namespace cavoro

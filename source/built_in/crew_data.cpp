/*
 * Builds the crew's sheet for the built-in scenario as lines in sections: a header of fixed name
 * and value lines, the timetable, the day's slowdown and the notes, closed by "[fine]". Timetable
 * rows are made by row(), which lines up keyword, position and value in fixed columns. Stations
 * are named by index, with their positions read from built_in::kStations and their passing times
 * from built_in::kPassingTimes. Lines beginning with "--" are written into the sheet like any
 * other.
 */
#include "source/built_in/crew_data.h"

#include <string>
#include <string_view>

#include "source/built_in/scenario.h"

namespace scenario {
namespace {

namespace bi = built_in;

// Only the bytes a to z are raised; every other byte, each byte of a UTF-8 character included,
// passes through unchanged.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}

// Pads 0 to 9 with one leading zero, so 5 gives "05" and 42 gives "42".
std::string two_digits(int value) {
  std::string text(value < 10 ? "0" : "");
  return text += std::to_string(value);
}

// A timetable record: its keyword, the row's position and what follows.
std::string row(std::string_view keyword, int position, std::string_view rest = {}) {
  // The keyword, its comma and its spaces fill 18 characters, and the position is right-aligned in
  // 6 more, so every position ends in the same column. For example, row("punto", 350, "X") gives
  // "punto," then 12 spaces, "   350," and " X". A keyword of 17 characters or more keeps just one
  // space, a position of more than 6 digits pushes the comma right, and with no rest the line ends
  // at that comma.
  std::string line(keyword);
  line += ',';
  line.append(keyword.size() < 17 ? 17 - keyword.size() : 1, ' ');
  const std::string digits = std::to_string(position);
  line.append(digits.size() < 6 ? 6 - digits.size() : 0, ' ');
  line += digits;
  line += ',';
  if (!rest.empty()) {
    line += ' ';
    line += rest;
  }
  return line;
}

// Rows name stations by their index into built_in::kStations and carry that station's position,
// not the index.
int position_of(size_t station) { return bi::kStations[station].position; }

// The line points of the card: the yard just out of the first station, the
// tunnel's mouth on the climb, and the line that goes on past the last station.
constexpr int kYard = 350;
constexpr int kTunnelMouth = 3450;
constexpr int kBeyond = 43000;

// The notes, line by line as the crew reads them.
constexpr std::string_view kNotes[] = {
    "        Regione Valsoria",
    "Linea Valdorena C.le-Morlavesa",
    "",
    "Il tracciato misura 42,2 Km. Si parte da Valdorena C.le stazione di testa e si scende sino ad",
    "arrivare alla stazione di Pianverde; da qui la linea risale con una pendenza del 30 per mille, attraversa la "
    "galleria Colle Serrato e raggiunge Castelmoro.",
    "Il segnale di partenza di Castelmoro è munito di indicatore di direzione: la cifra 1 indica l'itinerario per "
    "Fornace Rossa, la cifra 2 quello per Morlavesa.",
    "Con la cifra 2 cambia anche il senso della progressiva chilometrica, che da Castelmoro in poi è crescente. "
    "Superate Fontanile, Torresecca, Borgonero e Arginella, si giunge all'ultima stazione del percorso.",
    "Preceduta da un tratto di doppio binario, è Morlavesa.",
    "Vi si arriva sul binario di destra; qui il macchinista cambia banco e il treno prosegue per Roccafiorenza C.le, "
    "oltre il percorso simulato.",
    "La linea oltre Morlavesa è a binario unico e non è elettrificata.",
    "Il tratto Castelmoro-Torresecca è esercitato con il blocco elettrico manuale; il resto della linea è in Controllo "
    "Centralizzato del Traffico (C.T.C.), comandato dal posto centrale di Valdorena C.le.",
    "Il tracciato è stato ricostruito su appunti presi chilometro per chilometro e sulla Prefazione all'Orario",
    "di Servizio: stazioni, passaggi a livello, segnali, gallerie e tabelle \"F\" si trovano quindi ",
    "esattamente dove sono nella realtà.",
    "Ringrazio l'amico Ettore per il suo aiuto nel rilievo del tratto Torresecca-Morlavesa.",
    "",
    "Treno Simulato:",
    "R 4721 Valdorena C.-Roccafiorenza C..",
    "Il nostro treno è composto da 2 ALe 582 e 2 rimorchi Le 763 così M+R+R+M.",
    "Nel turno estivo ha lo stesso orario ma composizione 1 ALe 582+1 Le 562.",
    "Con la stessa composizione circola in senso inverso il R 4726 da Roccafiorenza C.le a Valdorena C.le.",
    // Who rides the train, and where it fills and empties; one long line, closed by a blank.
    "Il nostro treno porta soprattutto studenti e impiegati che rientrano a casa dopo la mattinata: parte quasi pieno "
    "da Valdorena C.le, perde molti viaggiatori a Pianverde e a Castelmoro, dove c'è la coincidenza per Fornace Rossa, "
    "e si svuota ancora a Torresecca e a Borgonero; a Morlavesa scendono quasi tutti, mentre salgono i pendolari "
    "diretti a Roccafiorenza, che lo riempiono di nuovo. ",
    "Il treno è condotto dai macchinisti del Deposito Locomotive di Valdorena.",
    "Sono graditi consigli e suggerimenti. Buon lavoro.",
    "",
    "                                        Arnaldo Zeffirini ",
    "                                        Pratovalle",
    "                                        arnaldo.zeffirini@example.org ",
    "",
};

}  // namespace

LineBuffer crew_sheet_lines() {
  LineBuffer lines;
  lines.add("[generale]");
  lines.add("regione,               " + std::string(bi::kRegion));
  lines.add("validita,              30.09.2001");
  lines.add("-- la scheda è la prima delle due del percorso intero del treno");
  lines.add("schede,                2");
  lines.add("sigla composizione,    VS140 C");
  lines.add("termine scheda,        " + upper(bi::kDestination) + " C.LE");
  lines.add("integrazione sigla,    ALe 582");
  lines.add("integrazione codice,   RSC4");
  lines.add("classificazione,       R");
  lines.add("massa bloccata,        1ALe+1Le");

  lines.add("[orario]");
  lines.add("-- le righe dell'orario che non sono stazioni");
  lines.add(row("punto", kYard, bi::kFreightYard));
  lines.add(row("punto", kTunnelMouth, "G. " + std::string(bi::kTunnel)));
  lines.add(row("punto", kBeyond));
  lines.add("-- le progressive dell'orario di servizio, più fini dei 50 m dei riferimenti");
  // Each reading pairs a row position with its kilometre text. The yard's text is empty, so its
  // row ends at the comma after the position. The readings fall as far as the third station and
  // rise after it, the station where a "simbolo" row below puts the value 2.
  const struct {
    int position;
    std::string_view km;
  } readings[] = {
      {position_of(0), "137.314"}, {kYard, ""},
      {position_of(1), "134.384"}, {kTunnelMouth, "133.351"},
      {position_of(2), "124.740"}, {position_of(3), "129.699"},
      {position_of(4), "134.477"}, {position_of(5), "136.849"},
      {position_of(6), "144.984"}, {position_of(7), "154.207"},
      {kBeyond, "160.858"},
  };
  for (const auto& reading : readings) lines.add(row("progressiva", reading.position, reading.km));
  lines.add("-- lo schema del binario: stazione di testa, scalo, diramazione, doppio binario in arrivo, linea oltre");
  // Each track row gives a number and a picture of the tracks drawn in characters, at four
  // stations and at the point beyond the last one.
  lines.add(row("binario", position_of(0), "24, |_|"));
  lines.add(row("binario", position_of(1), "24, \\|"));
  lines.add(row("binario", position_of(2), "25, |\\"));
  lines.add(row("binario", position_of(7), "23, _ | |"));
  lines.add(row("binario", kBeyond, "25, |/"));
  lines.add("-- gli orari di transito, e la partenza dopo il cambio banco");
  // One row for each entry of kPassingTimes, placed at its station's position, with the time
  // written as the hour, a dot and a two-digit minute: 9 h 7 min gives "9.07".
  for (const bi::PassingTime& passing : bi::kPassingTimes) {
    lines.add(row("transito", position_of(static_cast<size_t>(passing.station)),
                  std::to_string(passing.hour) + "." + two_digits(passing.minute)));
  }
  // The departure from the last station comes from its own constants, not from kPassingTimes.
  lines.add(row("partenza", position_of(7),
                std::to_string(bi::kOnwardDepartureHour) + "." + two_digits(bi::kOnwardDepartureMinute)));
  lines.add("-- la velocità di marcia in uscita da Borgonero");
  lines.add(row("velocita marcia", position_of(5), "70"));
  lines.add("-- i recuperi e la cifra 2 dell'indicatore di direzione");
  lines.add(row("recupero", position_of(1), "1.0"));
  lines.add(row("recupero", position_of(2), "1.0"));
  lines.add(row("recupero", position_of(3), "1.0"));
  lines.add(row("recupero", position_of(5), "0.5"));
  lines.add(row("recupero", position_of(6), "0.5"));
  lines.add(row("recupero", position_of(7), "2.5"));
  lines.add(row("simbolo", position_of(2), "2"));
  lines.add(row("simbolo", position_of(7), "2"));
  lines.add(row("spazio finale", position_of(4)));
  lines.add(row("spazio finale", kBeyond));

  lines.add("[rallentamenti]");
  lines.add("-- il rallentamento del giorno: con tutto il treno, e sul primo binario di Torresecca");
  lines.add("prescrizioni,     1, A-H-I");
  lines.add("cippo,            1, 134.162");

  lines.add("[note]");
  // Each note line is copied as it stands, blank ones included, and "[fine]" follows the last.
  for (std::string_view line : kNotes) lines.add(line);
  lines.add("[fine]");
  lines.close();
  return lines;
}

}  // namespace scenario

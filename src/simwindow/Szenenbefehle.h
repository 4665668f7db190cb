#pragma once
// Command ids, messages and status panes of a station's scene window: its
// context menus, its three tool bars and the structure tree share them.
namespace SzenenCmd {
// Context menu of a selection (menu 192), of the empty scene (196) and of a
// texture face (267).
inline constexpr int MenueAuswahl = 192;
inline constexpr int MenueSzene = 196;
inline constexpr int MenueTextur = 267;

inline constexpr int GeometrieUndLage = 32824;
inline constexpr int Eigenschaften = 32831;
inline constexpr int AuswahlAlsBasis = 32832;
inline constexpr int WeltAlsBasis = 32834;
inline constexpr int InBasisTransformieren = 32835;
inline constexpr int KopierenNach = 32846;
inline constexpr int VerschiebenNach = 32847;
inline constexpr int Entfernen = 32825;
inline constexpr int AndockenPlusX = 32854;  // .. 32859: +X, -X, +Y, -Y, +Z, -Z
inline constexpr int AndockenMinusZ = 32859;
inline constexpr int KomponenteErstellen = 32829;
inline constexpr int KomponenteLoesen = 32830;
inline constexpr int KomponenteSpeichern = 32851;
inline constexpr int Hintergrundfarbe = 32833;
inline constexpr int Gitterfarbe = 32848;
inline constexpr int TexturBelegen = 32876;
inline constexpr int TexturLoeschen = 32877;

// View tool bar (resource 167).
inline constexpr int AnsichtHinten = 32804;
inline constexpr int AnsichtVorne = 32805;
inline constexpr int AnsichtLinks = 32806;
inline constexpr int AnsichtRechts = 32807;
inline constexpr int AnsichtOben = 32808;
inline constexpr int AnsichtUnten = 32809;
inline constexpr int Benutzeransicht = 32918;
inline constexpr int BenutzeransichtSpeichern = 32914;
inline constexpr int Rotieren = 32812;
inline constexpr int Linear = 32813;
inline constexpr int Betrachter = 32826;
inline constexpr int TeilBewegen = 32828;
inline constexpr int TeileMarkieren = 32850;
inline constexpr int Messen = 32852;
inline constexpr int Tooltips = 32881;
inline constexpr int Abdunkeln = 32890;
inline constexpr int Basisgitter = 32893;
// The positioning tray's "Anwenden".
inline constexpr int UmMessstreckeVerschieben = 145;

// Part tool bar (resource 169) fields.
inline constexpr int FeldX = 32815;
inline constexpr int FeldY = 32817;
inline constexpr int FeldZ = 32818;
inline constexpr int FeldA = 32820;
inline constexpr int FeldB = 32821;
inline constexpr int FeldC = 32822;

// Producer tool bar (resource 187).
inline constexpr int ErzeugerErster = 183;
inline constexpr int ErzeugerLetzter = 186;
inline constexpr int Erzeugerauswahl = 189;

// Status bar panes, in order.
inline constexpr int PaneBildrate = 59143;
inline constexpr int PaneMessen = 59144;
inline constexpr int PaneAuswahl = 59146;
inline constexpr int PaneBasis = 59147;
}  // namespace SzenenCmd

// Window messages between the scene view, its frame and its dialogs.
namespace SzenenNachricht {
inline constexpr int KnopfDruecken = 1027;             // TB_PRESSBUTTON: command id, 1 or 0
inline constexpr int EigenschaftenGeschlossen = 1030;  // WM_USER + 6
inline constexpr int ProtokollGeschlossen = 1031;      // WM_USER + 7
}  // namespace SzenenNachricht

// Virtual key codes the view reacts to.
namespace Taste {
inline constexpr int Tab = 9;
inline constexpr int Umschalt = 16;
inline constexpr int Strg = 17;
inline constexpr int Leer = 32;
inline constexpr int Entf = 46;
inline constexpr int Raute = 191;  // "#" on a German layout
}  // namespace Taste

// SPDX-License-Identifier: MIT
// The game's records and globals, shared by every file of the game.
#pragma once

#include "layout/effects.h"
#include "layout/sheet.h"

#include <cstddef>
#include <cstdint>

class KGraphic;
class KSound;
class KWindow;

// ---- Preferences -----------------------------------------------------------------------------

// The 16-byte image of "prefs.raw".
// kept: the switches are bytes taken without validation, since the file is the record's raw image, read
// and written whole: a stored value other than 0 or 1 stays as it is and counts as on.
struct sPreferences {
    double hiscore;
    unsigned char music;
    unsigned char sfx;
    unsigned char reserved[6];
};
static_assert(sizeof(sPreferences) == 16, "prefs.raw is the record's 16-byte image");

extern sPreferences gPrefs;

void LoadHiscore();
void SaveHiscore();

// The settings of settings.ini: the window's size and full screen (which the start-up dialog then
// offers), the landing marker's switch, the pace, today's game and the volumes. Loaded before the
// dialog; saved while the window still is.
void LoadSettings();
void SaveSettings();

// ---- The game's kind and its random numbers -------------------------------------------------

// The pace of the cube clock; each pace keeps its own table of best games.
enum class EPace : uint8_t { relaxed, classic, fast };
// The pace of the next game; settings.ini [play] pace = relaxed | classic | fast (classic by default).
extern EPace gPace;
// The next game is today's game: its cubes and bonuses drawn from a seed made from the local date.
extern bool gTodaysGame;
// The seed of the game being played (or about to start); each game seeds its own random numbers from it.
extern uint32_t gGameSeed;

// The game being played (or last played), as its start found gPace and gTodaysGame. Today's game is
// always at Classic's pace, so that every player of a day plays the same game; gGameDay is its local
// day (YYYY-MM-DD), the one its seed was made from.
extern EPace gGamePace;
extern bool gGameIsTodays;
extern char gGameDay[11];

// The frames from one cube of the cube clock to the next at `pace`, while its difficulty is
// `difficulty` (100 at a game's start, a row's cubes later one less, down to 10).
int CubeWait(EPace pace, int difficulty);
// The pace's word in settings.ini and scores.ini: relaxed, classic, fast.
const char* PaceName(EPace pace);
// The pace of that word; false for any other.
bool PaceFromName(const char* name, EPace* pace);
// Between games, the next game's pace moves on: Relaxed, Classic, Fast, Relaxed again; with today's game
// chosen, the next game becomes a normal one at gPace.
void ChangeThePace();
// Between games, the next game becomes today's game, or a normal one again.
void ChooseTodaysGame();

// Today in the local calendar (YYYY-MM-DD); false, and empty, when the clock gives none.
bool LocalToday(char (&day)[11]);
// The day `count` days before `day` (YYYY-MM-DD) into `earlier`; false when `day` is no date.
bool DaysBefore(const char* day, int count, char (&earlier)[11]);
// Today's game's seed for the local day `day` (YYYY-MM-DD): the date as the number YYYYMMDD.
uint32_t DaySeed(const char* day);
// The day a seed of DaySeed was made from; false when `seed` is none of them.
bool SeedDay(uint32_t seed, char (&day)[11]);

// Starts the game's generator over from `seed`: the same seed deals the same cubes and bonuses in every
// build.
void SeedTheGame(uint32_t seed);
// The game's next draw, from 0 to `below` - 1 (0 when `below` is not positive).
int GameRandom(int below);
// The seed of a game the player starts: today's game's from the local date, any other from the clock.
void PickTheGameSeed();
// The player's volumes of the music and of the effects, 0 (silent) to 100 (as the game sets them).
extern int gMusicVolume;
extern int gEffectsVolume;
// The engine's volume for a sound the game plays at `level` (percent, the engine's law), heard at the
// player's volume: 100 leaves it, each halving is 10 dB softer (half as loud), 0 is silence.
int HeardVolume(int level, int playerVolume);

// The settings window, from the start-up dialog or the running game (F2, Ctrl+comma): every change
// applies at once and is kept in settings.ini.
void OpenSettings();
// The list of keys (Ctrl+question, or the settings window's Keys button).
void OpenKeyList();

// ---- The table of best games ----------------------------------------------------------------

const int kScoreRows = 10;
const int kNameBytes = 64; // UTF-8, with its terminating zero
// One game of the table: its score, the player's name, the day it was played (YYYY-MM-DD, or empty)
// and its length in seconds of play.
struct sScoreRow {
    double score;
    char name[kNameBytes];
    char date[11];
    long seconds;
};
// Best first; gScoreCount rows are in use.
extern sScoreRow gScores[kScoreRows];
extern int gScoreCount;
// Which table: a pace's, or one day's of today's game.
struct sScoreTable {
    EPace pace;   // read only for a pace's table
    char day[11]; // YYYY-MM-DD for a day's table; empty for a pace's
};
// The table gScores holds, that LoadScores reads and SaveScoreEntry saves into.
extern sScoreTable gScoreTable;
// The table of the game being played or last played; with `next`, between games, of the game the
// player would start now.
sScoreTable TableOfTheGame(bool next);

// Reads gScoreTable from scores.ini of the player's data folder; a missing or garbled file gives the
// rows it holds whole, or none.
void LoadScores();
// Saves a game into gScoreTable of scores.ini: under the file's lock, every table read again (another
// copy of the game may have saved since), the game entered where it belongs, the days of today's game
// past the last 30 dropped, and the file replaced whole. False when
// it could not; the table then holds what was read.
bool SaveScoreEntry(const sScoreRow& game);
// Puts a game into the table where its score belongs (after the equal ones already there): its row,
// or -1 when it does not make the ten best or scored nothing.
int EnterScore(double score, const char* name, const char* date, long seconds);
// The row's name, mended to UTF-8 without control characters and cut to fit.
void SetScoreName(sScoreRow& row, const char* name);
// Set when a game ends (CheckGameOver); the frame loop then enters it once its last flight is down,
// or the next game's start does first.
extern bool gScorePending;
// Frames of the current game played (not paused), counted by AdvanceTheGame.
extern long gPlayedFrames;
// Shows the table; with `newRow` of a game just entered, asks its name with that row selected. Its
// Watch button asks for the chosen game's recording, while no game is being played.
void ShowBestGames(int newRow);
// Between frames: the game the table's Watch asked for, watched.
void WatchTheChosenGame();
// Once a frame: a game just ended that makes the table is entered, named and saved, once its last
// flight is down.
void FollowTheGameEnd();
// Enters, names and saves the game that has ended if it is still to be entered, as it stands.
void EnterTheEndedGame();
// While a game's name is being asked for: that game saved into the table with the name the dialog
// holds now, for a run that ends before the dialog returns (its display gone).
void SaveGameBeingNamed();

// ---- Recorded games --------------------------------------------------------------------------

// What the rules read of one frame's input: the pointer and its left button, the keys the game reads
// (bits in the order of kRecordedKeys), the window's focus and the gamepad.
struct sFrameInput {
    int16_t x, y;
    uint32_t held;           // keys held, then the button, the focus, a gamepad attached and its buttons held
    uint32_t pressed;        // keys and pad buttons pressed since the frame before
    uint8_t arrowModifiers;  // K_MOD_ bits of the arrows' presses, together
    uint8_t returnModifiers; // and of Enter's
    int16_t stickX, stickY;
};
bool operator==(const sFrameInput& a, const sFrameInput& b);

// A recorded game's header: the versions it was made by, the game's pace and seed, what the rules
// carried into it from the game before (the cube clock's count and the drain's cell, as of its first
// frame), its length in frames, and its result: the final score and a digest of the score and field.
struct sReplayHeader {
    char program[16];
    EPace pace;
    uint32_t seed;
    int32_t cubeClock;
    uint8_t drain;
    uint32_t frames;
    double score;
    uint32_t result;
};
// Why a recorded game cannot be played.
enum class EReplayFault {
    none,
    missing,
    notAReplay,
    otherFormat,
    otherProgram,
    damaged,
    wrongLength,
    tooLong
};
// The largest recorded game, header and frames: about an hour of play at the usual few bytes a second.
const std::size_t kReplayBytes = 256 * 1024;

// The file image of a game: its header, then each frame's input as the changes from the frame before.
// `image` holds kReplayBytes; a writer adds frames until one no longer fits.
class KReplayWriter {
public:
    explicit KReplayWriter(unsigned char* image);
    void begin(EPace pace, uint32_t seed, int32_t cubeClock, uint8_t drain);
    // False, and the game no longer recorded, once the image is full.
    bool add(const sFrameInput& frame);
    // The header completed with the result; the image's size, or 0 for a game that did not fit.
    std::size_t finish(double score, uint32_t result);

private:
    unsigned char* _image;
    std::size_t _size = 0;
    uint32_t _frames = 0;
    bool _full = false;
    // Where the open run of unchanged frames has its byte.
    std::size_t _runAt = 0;
    sFrameInput _last{};
};
// Checks a whole file image: its header, version, checksum and exactly the frames it announces.
EReplayFault CheckReplay(const unsigned char* image, std::size_t size, sReplayHeader* header);
class KReplayReader {
public:
    // Over an image CheckReplay accepted.
    KReplayReader(const unsigned char* image, std::size_t size);
    // The next frame; false past the last.
    bool next(sFrameInput* frame);

private:
    const unsigned char* _at;
    const unsigned char* _end;
    // Frames left of the run being read.
    unsigned _run = 0;
    sFrameInput _last{};
};
// The digest of a game's result: its score and every cell of its field.
uint32_t GameResult();
// What a fault means to the player.
const char* ReplayFaultText(EReplayFault fault);

// Set while a recorded game is watched: the rules then read the recorded input, the game's table is
// not touched and the buttons do nothing but what the rules do.
extern bool gReplaying;
// At the top of every frame: the frame's input recorded into the game being played, or, while a
// recorded game is watched, that game's next frame given to KInput in place of the one taken.
// `fall` is the frame loop's drain index as the frame starts.
void TakeTheFrameInput(long fall);
// Whether the game's window has the focus, as the rules see it (recorded, while watching).
bool GameHasFocus();
// A game starts: its recording begins with the frame before, whose button the menus remember.
void BeginRecording();
// The game's result is in: its recording is complete (or, while watching, the watched game ends).
void EndRecording();
// Keeps the recording of the game just saved as `row` of the table (none: no row) beside scores.ini,
// and removes the recordings of the games `before` held that the table no longer does.
void KeepReplayOf(const sScoreRow* row, const sScoreRow* before, int beforeCount);
// The image of the last game recorded whole, and its size (0 when it was not).
std::size_t RecordedGame(const unsigned char** bytes);
// The path of the recording kept for the table's `row`; empty when the folder cannot be had.
const char* ReplayPathOf(const sScoreRow& row);
// While watching: the recorded game's next frame (past its end, the last one again with nothing
// pressed), and its end, judged against the recording.
bool NextWatchedFrame(sFrameInput* frame);
void WatchedGameEnded();
// Reads and checks the recorded game at `path`, refusing with a message box what cannot be played.
bool LoadReplay(const char* path);
// Plays the game LoadReplay accepted.
void PlayLoadedReplay();
// Its frames one at a time, for a caller of its own: the game's state set for its start (the drain
// index for the frame loop returned); one frame
// of it (after its end, the end held still), false once it has ended; and the state given back, true
// when it ended as recorded: in its last frame, on its score and field.
long BeginWatching();
bool WatchOneFrame(long& fall);
bool EndWatching();
// "REPLAY" over the lid while watching.
void DisplayReplayMark();
// Plays the recorded game in the file at `path` in the game window, at 1x or 4x (Tab switches),
// until it ends, Escape or a click; a file that cannot be played is refused with a message box.
// False when it was refused.
bool WatchReplay(const char* path);

// ---- Game state ------------------------------------------------------------------------------

// One cell of the field. zoom tells the cell's state: 0 empty, exactly 1 a whole cube (at rest or
// falling), in between a destroyed cube shrinking away. A bonus mark (bonusID below 3) belongs to the
// cell, not to the cube.
struct sCube {
    int color;   // 0 to 4
    float zoom;  // the cell's state, above
    int spdy;    // pixels fallen below the cell: 0, 5, ... 30
    int bonusID; // 0 speed, 1 hammer, 2 bomb, 3 or more none
};

// The ball. x, y is its ground point on screen, z its height; a flight subtracts spx, spy once per
// move and advances step by 0.01 per move until it lands.
struct sBoule {
    float x, y, z;
    float spx, spy;
    float distance;
    float step;
    bool moving;
    bool alive;
};

// A bonus icon on the sprite sheet.
struct sBonus {
    short x1, y1, x2, y2;
};

// One statistics column per colour.
struct sStats {
    int pc;     // current height in pixels
    int destpc; // target height
    int count;  // cubes of that colour in rows 1 to 8
};

const int kFieldSize = 9;
const int kFieldCells = kFieldSize * kFieldSize;
// Kinds of bonus mark; any bonusID from kNoBonusKinds on is no mark.
enum { kBonusSpeed = 0, kBonusHammer = 1, kBonusBomb = 2, kNoBonusKinds = 3 };
const int kNoBonus = 99;

// Cell (column c, row r) is gameField[r * 9 + c]; row 0 is the entry row at the top.
extern sCube gameField[kFieldCells];
extern sBoule laBoule;
extern bool gGameover;
extern double gScore;
extern double gScoreToAdd;
extern int timer;
extern int brickIndex;
extern int difficulty;
extern int starter;
extern int gbonusTimer;
extern int gspeedTimer;
extern bool toBeLaunched;
extern int gVolumeSfx;
extern sBonus allBonuses[kNoBonusKinds];
extern sStats stats[5];

inline sCube& fieldCell(long column, long row) {
    return gameField[row * kFieldSize + column];
}

// ---- The entry module's objects --------------------------------------------------------------

// Created by the entry routine before the frame loop and deleted after it; null outside that span.
extern KWindow* fenetre;
extern KGraphic* surf_fond;
extern KGraphic* surf_mouse;
extern KGraphic* surf_sprites;
extern KSound* snd_music;
extern KSound* snd_click;
extern KSound* snd_bad;
extern KSound* snd_fall;
extern KSound* snd_throw;
extern KSound* snd_go;
extern KSound* snd_spdup;
extern KSound* snd_spddn;
extern KSound* snd_bomb;
extern KSound* snd_hammer;
extern KSound* snd_good[3];
// The object of each effect of layout/effects.h.
KSound*& EffectSound(layout::effects::Effect effect);

// Starts an effect and gives it its level; does nothing while the object does not exist.
void PlayEffect(KSound* effect, int volume);

// ---- The field -------------------------------------------------------------------------------

void InitBoule();
void EmptyGameField();
void AddBrick(long x);
void CheckGameOver();
void FallField();
bool isStillFalling();

// ---- Bricks and bonuses ----------------------------------------------------------------------

void DestroyBrick(long cx, long cy, long couleur);
void DestroyBrickNoRecurse(long cx, long cy);
void DoTheBonusEffect(long cx, long cy);
void NoActiveBonus();
void GetRandomActiveBonus();

// ---- The ball --------------------------------------------------------------------------------

void DoUserInput();
void DrawThrowingLine();
void MoveTheBoule();
void BouleDropped();
void AfficheBoule(float x, float y, float z);
// The ball held on the pull point (x, y): the landing marker, the aiming line, the ball on the point.
void HoldTheBall(long x, long y);
// The ball let go with the pull point at (x, y): its speed set and its flight begun.
void ThrowTheBall(long x, long y);
// A release farther than the grab radius from the anchor throws; nearer, it lets go.
bool IsPullLongEnough(long x, long y);
// The speed (and pull length) that a release at (x, y) gives `ball`.
void AimFrom(sBoule& ball, long x, long y);
// One frame of flight of `ball`, with `speedTimer` frames of the speed bonus left (counted down as it
// is used): true when the ball comes down in this frame, where it then is.
bool AdvanceFlight(sBoule& ball, int& speedTimer);
// The cell under the ground point (x, y); false when a landing there does nothing (beside, above or
// below the field, or in the entry row).
bool LandingCell(float x, float y, long* cx, long* cy);

// The pull by keys or gamepad, once a frame while the ball rests and no mouse holds it: true while
// they hold the ball (then the mouse does not aim), and in the frame they let go of it or drop it.
bool AimWithKeysOrPad();
// Forgets a pull by keys or gamepad, as a new game does.
void DropKeyOrPadPull();

// ---- Where the ball will land --------------------------------------------------------------------

// The landing marker's switch (on at start; the settings keep it).
extern bool gShowLanding;
// With the switch on: the cell a ball let go at (x, y) now would come down on, its flight run through
// frame by frame as MoveTheBoule will run it, or "out" where the landing would do nothing.
void DrawLandingMarker(long x, long y);

// ---- The game's progress, frame by frame -----------------------------------------------------

// A new game, its random numbers seeded from gGameSeed (which a replay sets beforehand).
void StartGame();
// Run once before the frame loop's first frame: returns the first value of the game-over drain's
// index, which the frame loop keeps for the whole run.
long BeginFrameLoop();
// The frame's game-advancing step: the bonus and cube clocks and the ball's return while a game runs,
// otherwise one cell of the bottom row drained.
void AdvanceTheGame(long& fall);
// The frame's ball step: aiming while the ball rests and a game runs, otherwise one frame of flight.
void PlayTheBall();
// Draws the ball where the frame loop places it: only while it is shown and a game runs.
void DrawTheBall();

// ---- Pause and keys ----------------------------------------------------------------------------

// While paused nothing of the game advances: no clock, no fall, no shrinking, no flight, no aiming.
extern bool gPaused;
// Pauses a running game, or resumes it; nothing during game over.
void TogglePause();
// Once a frame, before the game's step: a running game pauses when the window loses the focus, and a
// click (a press and its release while paused) resumes it.
void FollowThePause();
// In the field's place while paused: its floor darkened, no cube on it, so that a paused game cannot
// be studied.
void HideTheField();
// "PAUSED" over the field, while paused.
void DisplayPause();
// Once a frame, before the game's step: what the keys and the gamepad's buttons ask for.
void DoTheKeys();
// Enter pressed on its own: with Alt it is the full-screen switch.
bool IsEnterPressed();

// ---- Start-up --------------------------------------------------------------------------------

extern bool isWindowed;
extern char urlSite[260];
extern char urlDriver[260];

// Runs the start-up dialog; false when the player chose Quit. A dialog that cannot be shown starts
// the game in the mode isWindowed already holds.
bool ShowWelcomeDialog();
// Opens the maker's games page.
void ShowHelp();

// ---- The play screen -------------------------------------------------------------------------

// Draws the field and advances the shrinking of destroyed cubes by one frame.
void DisplayGameField();

// One glyph of the digit font: the character and its left and right edges on the sprite sheet.
using slettre = layout::sheet::sGlyph;
// The sheet's glyph table.
extern const slettre (&chiffresJaunes)[layout::sheet::glyphCount];

// The glyph of `c`; the blank for any character the font lacks.
int GetCharIndex(char c);
// Draw a number from (x, y) in the glyph row whose top is `color`, with a percent sign if `disppc`,
// inside its box, which ends before x = `right`: a number too wide for it is drawn smaller.
void DisplayNumber(double number, long x, long y, long color, bool disppc, long right);
void DisplaySimpleNumber(long number, long x, long y, long color, bool disppc, long right);
// The best score a new game has to pass, noted by StartGame.
void WatchTheBestScore();
// The best score's figure; for about a second after a running game's score first passes the best
// score it began with, it flashes between its own glyphs and the score's.
void DisplayBestScore();
// Recounts the colours of the field and draws their gliding columns, which hold still while paused.
void DisplayStatistics();

// A button: its picture on the sprite sheet, its hot area on screen (bounds excluded) and where the
// picture is drawn.
struct sMenu {
    short sx1, sy1, sx2, sy2;
    short x1, y1, x2, y2;
    short dx, dy;
};
extern sMenu Menu[6];

// With `clicksAct` false the buttons are only drawn, as while a window of the game's is open over it.
void DoTheMenus(bool clicksAct = true);
// What a click on Play does while the game is over: the click's sound and a new game.
void PressPlay();
// What a click on Quit does: the click's sound, and the frame loop ends after this frame.
void PressQuit();
// What the switches and the Help button do when clicked.
void ToggleMusic();
void ToggleEffects();
void OpenHelpPage();
void DoThePrefMenu(bool clicksAct = true);
void DisplayNoMusic();
void DisplayGameOver();

// ---- Entry and frame loop --------------------------------------------------------------------

// The program's entry, called by the platform's main: 0, or 1 when nothing could be played.
// kept: the Windows entry's name and arguments; only the command line is used: when not empty, the
// path of a recorded game to watch instead of playing.
int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);
// The page for a renderer without acceleration; true when the player chose to fetch a video driver.
bool NoAcceleration();
void LoadSounds();
void FreeSounds();
// One frame: the game's step, then the whole screen drawn in its fixed order, the pointer last.
void DoOneFrame(long& fall);
// The screen drawn again as the game stands, nothing advanced and no input taken, and shown: while a
// window of the game's is open over it and changes what it shows.
void ShowTheScreenAsItStands();
// The frame loop; returns once the window has been asked to quit.
void DoTheGame();

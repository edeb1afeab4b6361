#pragma once

namespace vimlo::stand_in {

// Plays the engine's side from the file named by VIMLO_STAND_IN_SCENARIO, once the first
// navigation has started; waits for the file to appear, so a test can write it after it
// has read the log so far. One step per line:
//   request METHOD URI [| Name: value]... [| body TEXT] [| context N]
//   navigate URI                   the page goes to another address by itself
//   navigation-start URI           a navigation of the page starts and stays under way;
//                                  several may overlap
//   navigation-commit              the newest one's document replaces the page; the older
//                                  ones end after it, cancelled
//   navigation-end first|last cancelled|download|failed STATUS
//                                  the oldest (newest) one under way ends without a document
//   frame-navigate URI             a frame of the page goes to another address
//   message SOURCE | TEXT          a text posted through the message channel
//   new-window URI                 a page asks for a new window
//   close-request                  a page asks to close its window
//   beforeunload asks|none         the document shown gets a beforeunload handler that asks
//                                  to stay (or none)
//   interact                       the user clicks or types in the document shown
//   answer leave|stay              the user answers the engine's open "leave page?" question
//   stuck                          the document shown stops answering: its scripts never
//                                  complete
//   process-failed render|unresponsive|browser
//                                  the page's render process ends, or stops answering (the
//                                  engine's report; pair it with stuck); or the browser
//                                  process ends, reported to every web view and environment
//   service up|down                the service answers the probes of the host's unreachable
//                                  page (at first it does not)
//   title TEXT                     the document's title changes
//   fullscreen on|off              an element enters or leaves full screen
//   focus gained|lost              the view gains or loses the keyboard focus
//   key KIND KEY [ctrl|shift|alt]...  a key the page's view saw, offered to the host:
//                                  KIND down, up, system-down or system-up; KEY a letter,
//                                  a digit or a virtual-key number
//   hold environment|controller|scripts
//                                  withholds the next completion of that kind (a controller
//                                  one fails with E_ABORT once its parent window goes)
//   wait MS                        lets the program run
//   settle MS                      waits until every raised request has its answer, at
//                                  most MS, then logs those still without one
//   await NAME                     waits until the file "<scenario>.NAME" exists, so the
//                                  test can look at the screen in between
// Each step is logged as "step …" before it is played; "scenario done" ends the log.
void startScenario();

} // namespace vimlo::stand_in

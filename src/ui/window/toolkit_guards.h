// Process-wide settings of the toolkit that every window face needs.
#pragma once

// A toolkit assertion becomes a line on standard error: it never shows a box or stops the program.
void RouteToolkitAssertions();
// GTK 3's message boxes draw no icon of their own; from now on each shows its kind's theme icon.
void GiveMessageBoxesTheirIcons();

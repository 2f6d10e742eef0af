#pragma once
// What the online and knowledge windows share: their panels' outline and their bottom bar,
// whose two lines span the bar and whose close button `cmdExit` stands 300 pixels from its
// right end.
namespace albrix {

class Form;
class PictureBox;

// A one-pixel outline in &HCEBAB5 round the panel's inner area, its last column and row too.
void PaintPanelOutline(PictureBox& panel);

// Stretches the lines `Line1`(0) and `Line1`(1) to the bar's width and places `cmdExit`;
// nothing while the form is still loading its parts.
void LayOutBottomBar(const Form& form, const wchar_t* bar);

}  // namespace albrix

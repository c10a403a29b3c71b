#pragma once
// Which requests a web page's markup made. A page open in the streamer's browser can reach the
// relay with an image, a link or a form: the Host is the relay's own, the viewer name comes from
// the query, and the game would act on it. Browsers mark those requests with Sec-Fetch-Mode
// "navigate" or a Sec-Fetch-Dest other than "empty"; no streaming tool sends a webhook as a
// navigation or as a picture. Calls from a page's script (Sec-Fetch-Dest "empty") stay served,
// since a tool may run in a browser page; their Origin is shown in the journal instead.
#include <string>
#include <string_view>

#include "relais/requete.hpp"

namespace vxg::relais {

// True when the browser says the request comes from a navigation or from an element of a page.
bool envoyee_par_page(const Requete& requete);

// The Origin header's value, empty when absent: what the journal shows beside the call.
std::string origine_appel(const Requete& requete);

}  // namespace vxg::relais

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the server does with a GET request after its document handler ran;
// the handler reads the preset and may change it. The order is fixed.
enum HttpGetFlag {    // (THttpGetFlag)
    hgSendDoc,        // send the file document (404 when there is none)
    hgSendStream,     // a stream prepared by the handler (not used)
    hgWillSendMySelf, // the handler has answered
    hg404,
    hg403,
    hg401,         // the 401 answer with its challenges
    hgAcceptData,  // not used for GET: nothing is sent
    hgSendDirList, // a folder listing (never enabled)
};

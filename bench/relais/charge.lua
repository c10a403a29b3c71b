-- One request shape for wrk, chosen by the FORME environment variable; prints one parseable
-- summary line at the end.
local forme = os.getenv("FORME") or "get"
local prefixe = os.getenv("PREFIXE") or ""
local json = '{"uniqueId":"luna_7","nickname":"Luna","profilePictureUrl":"https://p16.example/luna.jpg",'
  .. '"giftName":"Rose","giftId":5655,"diamondCount":1,"repeatCount":3,"repeatEnd":true,'
  .. '"tikfinityUserId":123456,"tikfinityUsername":"streamer","followRole":0,"isModerator":false}'
local formulaire = "nickname=Luna%20B&uniqueId=luna_7&giftName=Rose&coins=5&repeatCount=3"

-- Every target handles one request per connection, as the relay does with the tools.
wrk.headers["Connection"] = "close"
if forme == "json" then
  wrk.method = "POST"
  wrk.path = prefixe .. "/action?fx=bombe"
  wrk.body = json
  wrk.headers["Content-Type"] = "application/json"
  wrk.headers["User-Agent"] = "TikFinity/2.0"
elseif forme == "form" then
  wrk.method = "POST"
  wrk.path = prefixe .. "/action?fx=bombe&combo=1&n=2"
  wrk.body = formulaire
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
else
  wrk.method = "GET"
  wrk.path = prefixe .. "/action?fx=bombe&username=Luna&uid=luna_7&gift=Rose&d=1"
end

function done(resume, latence, requetes)
  local e = resume.errors
  io.write(string.format("RESULTAT %d %.1f %.3f %.3f %d\n",
    resume.requests, resume.requests / (resume.duration / 1e6),
    latence:percentile(50) / 1000, latence:percentile(99) / 1000,
    e.connect + e.read + e.write + e.status + e.timeout))
end

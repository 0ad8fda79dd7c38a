% Empty inputs whose row count leaves the 32-bit range (or wraps to a small
% one) give NaN or empty outputs in every function, never a crash or a result
% for a size the input does not have.
global failures
failures = 0;

function check_nan_or_empty(what, got)
  global failures
  if ~all(isnan(got(:)))
    failures = failures + 1;
    printf('FAIL %s\n', what);
    disp(got);
  end
end

rows = [2^31, 2^32 - 2, 2^32 - 1, 2^32, 2^32 + 1, 3e9];
for r = rows
  z = zeros(r, 0);
  tag = sprintf(' (%.0f rows)', r);
  check_nan_or_empty(['lumivard' tag], lumivard(z, 1));
  check_nan_or_empty(['sabrevo' tag], sabrevo(z, 1));
  check_nan_or_empty(['sabrevinta' tag], sabrevinta(z, 1, 3));
  check_nan_or_empty(['tarnisk' tag], tarnisk(3, z, [1; 2]));
  check_nan_or_empty(['tarnisk n = 0' tag], tarnisk(0, z, []));
  check_nan_or_empty(['tarnisk weights' tag], tarnisk(3, [1; 2], z));
  check_nan_or_empty(['kesmoraldel' tag], kesmoraldel(z, 1, 2, 1));
  check_nan_or_empty(['kestrindel' tag], kestrindel(z, 1, 2, 1));
  check_nan_or_empty(['kesmoraldel b' tag], kesmoraldel(1, z, 2, 1));
  check_nan_or_empty(['vantolum' tag], vantolum(z, 1));
  check_nan_or_empty(['vantolum K' tag], vantolum(zeros(1, 0, r), 1));
  check_nan_or_empty(['vantolum m' tag], vantolum(cat(3, 1, 1), z));
  check_nan_or_empty(['kesmoral' tag], kesmoral(z, 2));
  check_nan_or_empty(['kesmoral n' tag], kesmoral(zeros(1, 0, r), 1));
  check_nan_or_empty(['kesmoral k' tag], kesmoral(cat(3, 1, 1), z));
  check_nan_or_empty(['kestrin' tag], kestrin(z, 2));
  check_nan_or_empty(['kestrin n' tag], kestrin(zeros(1, 0, r), 1));
  check_nan_or_empty(['kestrin k' tag], kestrin(cat(3, 1, 1), z));
  [v, e, n] = orvenna(z, 1, 2, 1, 1e-10, 5);
  check_nan_or_empty(['orvenna' tag], [v e n]);
  [v, e, n] = orvalis(z, 1, 2, 1, 1e-10, 5);
  check_nan_or_empty(['orvalis' tag], [v e n]);
  [v, e, n] = orvenna([2 1; 1 3], z, 2, 1, 1e-10, 5);
  check_nan_or_empty(['orvenna b' tag], [v e n]);
end
finish_checks('huge_extents');

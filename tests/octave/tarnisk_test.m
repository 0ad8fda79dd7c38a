% d = tarnisk(n, p, q) called from Octave: results compared by their bits.
failures = 0;
function failures = check(failures, what, got, want)
  if ~isequal(size(got), size(want)) || ~isequal(typecast(got(:), 'uint64'), typecast(want(:), 'uint64'))
    printf('FAIL %s\n', what); disp(got.'); disp(want.');
    failures = failures + 1;
  end
end

failures = check(failures, 'example', tarnisk(5, [0.5; 0.25; -0.3], [1; 2; 3]), ...
                 [1; 0.05000000000000002; 0.1625; 0.020625000000000004; 0.02565625; 0.005874062500000001]);
failures = check(failures, 'equal weights 1.5', tarnisk(4, [0.5 0.25]', [1.5 1.5]'), [1; 0.75; 0.4375; 0.234375; 0.12109375]);
failures = check(failures, '2.5 as 3', tarnisk(7, [0.5; 0.25; -0.625], [2.5; 2.5; 2.5]), tarnisk(7, [0.5; 0.25; -0.625], [3; 3; 3]));
failures = check(failures, 'row vector is one factor', tarnisk(4, [0.5 0.25], [1.5 1.5]), [1; 0.5; 0.25; 0.125; 0.0625]);
failures = check(failures, 'no factors', tarnisk(3, zeros(0, 0), zeros(0, 0)), [1; 0; 0; 0]);
failures = check(failures, 'weight rounding to 0', tarnisk(3, 0.5, 0.4), [1; -0; -0; -0]);
failures = check(failures, 'negative order', tarnisk(-1, 0.5, 1), zeros(0, 1));
failures = check(failures, 'NaN after the first weight', tarnisk(6, [0.5; 0.25; -0.75], [2; NaN; 2]), tarnisk(6, [0.5; 0.25; -0.75], [2; 2; 2]));
failures = check(failures, 'NaN first weight', tarnisk(2, [0.5; 0.25], [NaN; 2]), [1; NaN; NaN]);
failures = check(failures, 'weight beyond 32 bits', tarnisk(2, 0.5, 3e9), [NaN; NaN; NaN]);
failures = check(failures, 'single precision', tarnisk(2, single([0.5; 0.25]), [1; 3]), [NaN; NaN; NaN]);
failures = check(failures, 'q too short', tarnisk(2, [0.5; 0.25], 1), [NaN; NaN; NaN]);
failures = check(failures, 'sparse q', tarnisk(2, [0.5; 0.25], sparse([1; 3])), [NaN; NaN; NaN]);
if failures > 0
  exit(1);
end
disp('tarnisk: all cases agree');
